// The format strings of consola::escribir: a small printf subset checked when compiling.
#pragma once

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

/// The conversion class wanted at `formato[i]`, just after a '%', and its length; 0 if none.
consteval std::size_t conversion(std::string_view formato, std::size_t i, Clase& clase) {
    const std::string_view resto = formato.substr(i);
    if (resto.starts_with("d") || resto.starts_with("i")) {
        clase = Clase::entero;
        return 1;
    }
    if (resto.starts_with("s")) {
        clase = Clase::texto;
        return 1;
    }
    if (resto.starts_with(".0f") || resto.starts_with(".1f") || resto.starts_with(".2f")) {
        clase = Clase::real;
        return 3;
    }
    return 0;
}

consteval bool formatoValido(std::string_view formato, std::span<const Clase> clases) {
    std::size_t usados = 0;
    for (std::size_t i = 0; i < formato.size(); ++i) {
        if (formato[i] != '%') {
            continue;
        }
        ++i;
        if (i < formato.size() && formato[i] == '%') {
            continue;
        }
        Clase clase{};
        const std::size_t largo = conversion(formato, i, clase);
        if (largo == 0 || usados == clases.size() || clases[usados] != clase) {
            return false;
        }
        ++usados;
        i += largo - 1;
    }
    return usados == clases.size();
}

/// Not constexpr: reaching it while checking a format stops the compilation there.
void formatoNoCoincide();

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
        if (!detalle::formatoValido(texto, std::span(clases, sizeof...(Args)))) {
            detalle::formatoNoCoincide();
        }
    }
};

}  // namespace consola
