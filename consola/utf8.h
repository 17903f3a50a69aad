// Well-formed UTF-8, for the code that must tell it from other bytes.
#pragma once

#include <cstddef>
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

}  // namespace consola
