// Well-formed UTF-8, for the code that must tell it from other bytes, the bytes a terminal
// would obey rather than show, for the code that shows outside text, and hexadecimal digits,
// for the code that shows a byte or a code as them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cimientos {

/// What a byte says when it starts a UTF-8 sequence. The range the next byte must lie in is
/// that of the Unicode standard's table of well-formed sequences, so overlong forms,
/// surrogates and values past U+10FFFF are refused at the first byte that shows it.
struct InicioUtf8 {
    std::size_t largo;  // 1 to 4; 0 for a byte that starts no sequence
    char32_t bits;      // the character's bits this byte holds
    unsigned char minimo = 0x80;
    unsigned char maximo = 0xBF;
};

constexpr InicioUtf8 inicioUtf8(unsigned char b) {
    if (b < 0x80) {
        return {1, b};
    }
    if (b >= 0xC2 && b <= 0xDF) {
        return {2, b & 0x1FU};
    }
    if (b >= 0xE0 && b <= 0xEF) {
        return {3, b & 0x0FU, static_cast<unsigned char>(b == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(b == 0xED ? 0x9F : 0xBF)};
    }
    if (b >= 0xF0 && b <= 0xF4) {
        return {4, b & 0x07U, static_cast<unsigned char>(b == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(b == 0xF4 ? 0x8F : 0xBF)};
    }
    return {0, 0};
}

/// The length of the well-formed UTF-8 sequence `s` starts with: 1 to 4, or 0 when it starts
/// with a stray continuation byte, an overlong form, a surrogate, a value past U+10FFFF or a
/// sequence cut short (or `s` is empty).
constexpr std::size_t largoUtf8(std::string_view s) {
    if (s.empty()) {
        return 0;
    }
    const InicioUtf8 inicio = inicioUtf8(static_cast<unsigned char>(s[0]));
    if (s.size() < inicio.largo) {
        return 0;
    }
    for (std::size_t k = 1; k < inicio.largo; ++k) {
        const auto c = static_cast<unsigned char>(s[k]);
        if (c < (k == 1 ? inicio.minimo : 0x80) || c > (k == 1 ? inicio.maximo : 0xBF)) {
            return 0;
        }
    }
    return inicio.largo;
}

/// True when every byte of `s` is part of well-formed UTF-8.
constexpr bool esUtf8(std::string_view s) {
    while (!s.empty()) {
        const std::size_t largo = largoUtf8(s);
        if (largo == 0) {
            return false;
        }
        s.remove_prefix(largo);
    }
    return true;
}

/// The character of the well-formed UTF-8 sequence `s` starts with, `largo` bytes (largoUtf8).
constexpr char32_t puntoUtf8(std::string_view s, std::size_t largo) {
    char32_t punto = inicioUtf8(static_cast<unsigned char>(s[0])).bits;
    for (std::size_t k = 1; k < largo; ++k) {
        punto = (punto << 6) | (static_cast<unsigned char>(s[k]) & 0x3FU);
    }
    return punto;
}

/// The length of the control character `s` starts with: 1 for a C0 control or DEL, 2 for a C1
/// control written as UTF-8, 0 when it starts with none. A terminal obeys these: they move its
/// cursor, end a line or start an escape sequence.
constexpr std::size_t largoControl(std::string_view s) {
    if (s.empty()) {
        return 0;
    }
    const auto b = static_cast<unsigned char>(s[0]);
    if (b < 0x20 || b == 0x7F) {
        return 1;
    }
    const auto c = s.size() > 1 ? static_cast<unsigned char>(s[1]) : 0U;
    return b == 0xC2 && c >= 0x80 && c <= 0x9F ? 2 : 0;
}

/// Appends `valor` in upper-case hexadecimal digits, at least `cifras` of them.
inline void hexadecimal(std::string& destino, std::uint64_t valor, std::size_t cifras) {
    constexpr std::string_view kCifras = "0123456789ABCDEF";
    std::size_t largo = 1;
    while (largo < 16 && (valor >> (4 * largo)) != 0) {
        ++largo;
    }
    for (std::size_t k = std::max(largo, cifras); k-- > 0;) {
        destino += k < 16 ? kCifras[(valor >> (4 * k)) & 0xFU] : '0';
    }
}

/// Appends `b` to `destino` as \xHH, for a byte shown rather than sent.
inline void escaparHex(std::string& destino, unsigned char b) {
    destino += "\\x";
    hexadecimal(destino, b, 2);
}

}  // namespace cimientos
