// The format strings of consola::escribir: a small printf subset checked when compiling.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace consola {

namespace detalle {

enum class Clase : unsigned char { entero, texto, real };

/// One value for a conversion; only the member named by `clase` is meaningful.
struct Argumento {
    Clase clase = Clase::entero;
    std::int32_t entero = 0;
    std::string_view texto;
    double real = 0.0;
};

template <typename T>
inline constexpr bool kEsTexto =
    std::is_convertible_v<const T&, std::string_view> && !std::is_arithmetic_v<T>;

template <typename T>
consteval Clase claseDe() {
    using U = std::remove_cvref_t<T>;
    static_assert(std::is_same_v<U, std::int32_t> || std::is_same_v<U, float> ||
                      std::is_same_v<U, double> || kEsTexto<U>,
                  "escribir takes 32-bit integers, reals and texts only");
    if constexpr (std::is_same_v<U, std::int32_t>) {
        return Clase::entero;
    } else if constexpr (std::is_floating_point_v<U>) {
        return Clase::real;
    } else {
        return Clase::texto;
    }
}

inline Argumento argumento(std::int32_t v) { return {Clase::entero, v, {}, 0.0}; }
inline Argumento argumento(float v) { return {Clase::real, 0, {}, static_cast<double>(v)}; }
inline Argumento argumento(double v) { return {Clase::real, 0, {}, v}; }
inline Argumento argumento(std::string_view v) { return {Clase::texto, 0, v, 0.0}; }

/// One piece of a format: bytes to copy, a conversion, or a '%' that starts neither.
struct Pieza {
    enum class Tipo : unsigned char { texto, conversion, desconocida };
    Tipo tipo = Tipo::texto;
    std::size_t largo = 0;   // bytes of the format it spans
    std::string_view texto;  // texto: what to write (one '%' for "%%")
    Clase clase = Clase::entero;
    int decimales = 0;  // a real conversion: digits after the point
};

// The piece at the start of `resto`, which is not empty. The grammar, one piece at a time:
//   format := ( text | "%%" | "%" conversion )* ; conversion := "d" | "i" | "s" | "." [0-2] "f"
constexpr Pieza pieza(std::string_view resto) {
    if (resto[0] != '%') {
        const std::size_t largo = std::min(resto.find('%'), resto.size());
        return {Pieza::Tipo::texto, largo, resto.substr(0, largo), Clase::entero, 0};
    }
    const std::string_view tras = resto.substr(1);
    if (tras.starts_with("%")) {
        return {Pieza::Tipo::texto, 2, resto.substr(0, 1), Clase::entero, 0};
    }
    if (tras.starts_with("d") || tras.starts_with("i")) {
        return {Pieza::Tipo::conversion, 2, {}, Clase::entero, 0};
    }
    if (tras.starts_with("s")) {
        return {Pieza::Tipo::conversion, 2, {}, Clase::texto, 0};
    }
    if (tras.size() >= 3 && tras[0] == '.' && tras[1] >= '0' && tras[1] <= '2' && tras[2] == 'f') {
        return {Pieza::Tipo::conversion, 4, {}, Clase::real, tras[1] - '0'};
    }
    return {Pieza::Tipo::desconocida, 1, {}, Clase::entero, 0};
}

/// Checks `formato` against arguments of the classes `clases`, in order. At the first problem
/// returns fallar(reason); true when the format fits. Called with a function that is not
/// constexpr, it stops a compilation on the line whose text says what is wrong.
template <typename Fallar>
constexpr bool revisarFormato(std::string_view formato, std::span<const Clase> clases,
                              Fallar fallar) {
    std::size_t usados = 0;
    while (!formato.empty()) {
        const Pieza p = pieza(formato);
        formato.remove_prefix(p.largo);
        if (p.tipo == Pieza::Tipo::desconocida) {
            return fallar("unknown conversion: only %d %i %s %.0f %.1f %.2f and %% are written");
        }
        if (p.tipo == Pieza::Tipo::conversion) {
            if (usados == clases.size()) {
                return fallar("a conversion has no argument left");
            }
            if (clases[usados++] != p.clase) {
                return fallar("an argument is not of the kind its conversion writes");
            }
        }
    }
    return usados == clases.size() ? true : fallar("more arguments than conversions");
}

/// Not constexpr, so a format check that reaches it does not compile.
bool formatoNoCoincide(const char* motivo);

/// Writes `formato` with `argumentos` filled in; the format was checked when compiling.
void escribirFormato(std::string_view formato, std::span<const Argumento> argumentos);

}  // namespace detalle

/// A format whose conversions match the types Args, in order; anything else does not compile.
template <typename... Args>
struct Formato {
    std::string_view texto;

    // Implicit on purpose: escribir("...") passes the literal itself as its format.
    template <typename S>
    requires std::is_convertible_v<const S&, std::string_view>
    // cppcheck-suppress noExplicitConstructor
    consteval Formato(const S& s) : texto(s) {  // NOLINT(google-explicit-constructor)
        constexpr detalle::Clase clases[] = {detalle::claseDe<Args>()..., detalle::Clase{}};
        detalle::revisarFormato(texto, std::span(clases, sizeof...(Args)),
                                detalle::formatoNoCoincide);
    }
};

}  // namespace consola
