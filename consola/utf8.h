// Well-formed UTF-8, for the code that must tell it from other bytes, and the bytes a terminal
// would obey rather than show, for the code that shows outside text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace consola {

/// The length of the well-formed UTF-8 sequence `s` starts with: 1 to 4, or 0 when it starts
/// with a stray continuation byte, an overlong form, a surrogate, a value past U+10FFFF or a
/// sequence cut short (or `s` is empty).
constexpr std::size_t largoUtf8(std::string_view s) {
    if (s.empty()) {
        return 0;
    }
    const auto b = static_cast<unsigned char>(s[0]);
    std::size_t largo = 0;
    unsigned char minimo = 0x80;
    unsigned char maximo = 0xBF;
    if (b < 0x80) {
        return 1;
    }
    if (b >= 0xC2 && b <= 0xDF) {
        largo = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        largo = 3;
        minimo = b == 0xE0 ? 0xA0 : 0x80;
        maximo = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        largo = 4;
        minimo = b == 0xF0 ? 0x90 : 0x80;
        maximo = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (s.size() < largo) {
        return 0;
    }
    for (std::size_t k = 1; k < largo; ++k) {
        const auto c = static_cast<unsigned char>(s[k]);
        if (c < (k == 1 ? minimo : 0x80) || c > (k == 1 ? maximo : 0xBF)) {
            return 0;
        }
    }
    return largo;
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

/// Appends `b` to `destino` as \xHH, for a byte shown rather than sent.
inline void escaparHex(std::string& destino, unsigned char b) {
    constexpr std::string_view kCifras = "0123456789ABCDEF";
    destino += "\\x";
    destino += kCifras[b >> 4];
    destino += kCifras[b & 0xFU];
}

}  // namespace consola
