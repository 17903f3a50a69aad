// Each reader of the console layer beside the C library's way of reading the same thing, both
// giving (result, what was stored), so the differential test and the fuzz targets compare alike.
#pragma once

#include <algorithm>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "lectura.h"

namespace prueba {

/// Read result and value; a value the read did not set keeps the starting 12345.
using Entero = std::pair<int, long>;
/// Read result and the bits of the float.
using Real = std::pair<int, std::uint32_t>;
/// Read result (1, or -1 at end of input) and the whole buffer, bytes past the text included.
using Texto = std::pair<int, std::string>;

inline Entero enteroNuestro(std::FILE* f) {
    std::int32_t v = 12345;
    consola::lectura::FuenteFlujo fuente(f);
    const int r = consola::lectura::entero(fuente, v);
    return {r, static_cast<long>(v)};
}

/// %ld takes the same bytes as %d and shows where the value left the range, which we saturate.
inline Entero enteroSuyo(std::FILE* f) {
    long v = 12345;
    const int r = std::fscanf(f, "%ld", &v);  // NOLINT(cert-err34-c): the reference itself
    return {r, std::clamp<long>(v, INT32_MIN, INT32_MAX)};
}

inline Real realNuestro(std::FILE* f) {
    float v = 12345.0f;
    consola::lectura::FuenteFlujo fuente(f);
    const int r = consola::lectura::real(fuente, v);
    return {r, std::bit_cast<std::uint32_t>(v)};
}

/// The float nearest to the hexadecimal number `texto` holds (blanks, a sign, 0x, digits with
/// a point, p and its exponent, as much as there is), rounded once, ties to even; nothing when
/// it holds no hexadecimal number.
inline std::optional<float> hexadecimalExacto(std::string_view texto) {
    std::size_t i = texto.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string_view::npos) {
        return std::nullopt;
    }
    const bool negativo = texto[i] == '-';
    i += texto[i] == '-' || texto[i] == '+' ? 1U : 0U;
    if (texto.substr(i, 2) != "0x" && texto.substr(i, 2) != "0X") {
        return std::nullopt;
    }
    // The first 60 bits of the digits in `m`, whether any further one is set in `cola`.
    std::uint64_t m = 0;
    long exponente = 0;
    bool cola = false, punto = false;
    for (i += 2; i < texto.size(); ++i) {
        const char c = texto[i];
        const int d = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
        if (c == '.' && !punto) {
            punto = true;
        } else if (d < 0) {
            break;
        } else if (m >> 56 == 0) {
            m = m * 16 + static_cast<unsigned>(d);
            exponente -= punto ? 4 : 0;
        } else {
            cola = cola || d != 0;
            exponente += punto ? 0 : 4;
        }
    }
    if (i < texto.size() && (texto[i] == 'p' || texto[i] == 'P')) {
        ++i;
        const bool menos = i < texto.size() && texto[i] == '-';
        i += i < texto.size() && (texto[i] == '-' || texto[i] == '+') ? 1U : 0U;
        long e = 0;
        for (; i < texto.size() && texto[i] >= '0' && texto[i] <= '9'; ++i) {
            e = std::min(e * 10 + (texto[i] - '0'), 1'000'000L);
        }
        exponente += menos ? -e : e;
    }
    // m·2^exponente: its leading bit's place, and how many bits a float keeps of it there.
    const auto ancho = static_cast<long>(std::bit_width(m));
    const long arriba = ancho - 1 + exponente;
    const long guarda = arriba >= -126 ? 24 : 24 - (-126 - arriba);
    const long quita = ancho - guarda;
    float v = 0.0f;
    if (m == 0 || quita > ancho) {
        v = 0.0f;  // under half the smallest float
    } else if (arriba > 127) {
        v = INFINITY;
    } else if (quita <= 0) {
        v = std::ldexp(static_cast<float>(m), static_cast<int>(exponente));
    } else {
        const auto q = static_cast<unsigned>(quita);
        std::uint64_t guardado = q >= 64 ? 0 : m >> q;
        const bool mitad = ((m >> (q - 1)) & 1U) != 0;
        const bool debajo = cola || (m & ((std::uint64_t{1} << (q - 1)) - 1)) != 0;
        guardado += mitad && (debajo || (guardado & 1U) != 0) ? 1 : 0;
        v = std::ldexp(static_cast<float>(guardado), static_cast<int>(exponente + quita));
    }
    return negativo ? -v : v;
}

/// fscanf's %f, where glibc (2.36 here) is right: below the smallest normal float it rounds a
/// hexadecimal number twice, first to 24 bits, so that 0x1.000001p-150 reads as 0 and not as
/// the smallest float it is nearer to. There the value comes from the text it read.
inline Real realSuyo(std::FILE* f) {
    const long antes = std::ftell(f);
    float v = 12345.0f;
    const int r = std::fscanf(f, "%f", &v);  // NOLINT(cert-err34-c): the reference itself
    if (r == 1 && std::fabs(v) <= FLT_MIN) {
        const long despues = std::ftell(f);
        std::string leido(static_cast<std::size_t>(despues - antes), '\0');
        (void)std::fseek(f, antes, SEEK_SET);
        leido.resize(std::fread(leido.data(), 1, leido.size(), f));
        (void)std::fseek(f, despues, SEEK_SET);
        v = hexadecimalExacto(leido).value_or(v);
    }
    return {r, std::bit_cast<std::uint32_t>(v)};
}

/// Our text reader `leer` (a word or a line) into a buffer of `capacidad` bytes.
inline Texto textoNuestro(std::optional<std::size_t> (*leer)(consola::lectura::Fuente&,
                                                             std::span<char>),
                          std::FILE* f, std::size_t capacidad) {
    std::string b(capacidad, '#');
    consola::lectura::FuenteFlujo fuente(f);
    const auto r = leer(fuente, b);
    return {r ? 1 : -1, b};
}

inline Texto palabraNuestra(std::FILE* f, std::size_t capacidad) {
    return textoNuestro(consola::lectura::palabra, f, capacidad);
}

/// %Ns then %*[^blanks]: what our read keeps, then what it drops. A buffer of one byte holds
/// only the terminator, which %0s cannot say, so the blanks are skipped by hand.
inline Texto palabraSuya(std::FILE* f, std::size_t capacidad) {
    std::string b(capacidad, '#');
    char formato[24];
    (void)std::snprintf(formato, sizeof formato, "%%%zus", capacidad - 1);
    int r = 0;
    if (capacidad == 1) {
        (void)std::fscanf(f, " ");
        r = std::feof(f) != 0 ? -1 : 1;
        if (r == 1) {
            b[0] = '\0';
        }
    } else {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        r = std::fscanf(f, formato, b.data());
#pragma GCC diagnostic pop
    }
    if (r == 1) {
        (void)std::fscanf(f, "%*[^ \t\n\v\f\r]");
    }
    return {r, b};
}

inline Texto lineaNuestra(std::FILE* f, std::size_t capacidad) {
    return textoNuestro(consola::lectura::linea, f, capacidad);
}

inline Texto lineaSuya(std::FILE* f, std::size_t capacidad) {
    std::string b(capacidad, '#');
    const char* r = std::fgets(b.data(), static_cast<int>(capacidad), f);
    return {r != nullptr ? 1 : -1, b};
}

/// `valor` as snprintf writes it with "%.<decimales>f" (0 to 2 decimals).
inline std::string realEscritoSuyo(double valor, int decimales) {
    static constexpr const char* kFormatos[] = {"%.0f", "%.1f", "%.2f"};
    char texto[400];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    (void)std::snprintf(texto, sizeof texto, kFormatos[decimales], valor);
#pragma GCC diagnostic pop
    return texto;
}

/// Every byte left unread in `f`.
inline std::string resto(std::FILE* f) {
    std::string r;
    for (int c = std::getc(f); c != EOF; c = std::getc(f)) {
        r.push_back(static_cast<char>(c));
    }
    return r;
}

/// `s` quoted, bytes outside printable ASCII as \xNN.
inline std::string mostrar(std::string_view s) {
    std::string r = "\"";
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        char t[8];
        if (b >= 0x20 && b < 0x7f) {
            t[0] = c;
            t[1] = '\0';
        } else {
            (void)std::snprintf(t, sizeof t, "\\x%02x", b);
        }
        r.append(t);
    }
    r.push_back('"');
    return r;
}

}  // namespace prueba
