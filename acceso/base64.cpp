/*
 * Turns bytes into base64 text and back. Both directions shift their input into a small
 * accumulator and take groups off its top, `bits` counting those still pending. The decoder
 * refuses text the encoder could not have produced.
 */
#include "base64.h"

#include <cstdint>

namespace acceso {

namespace {

constexpr std::string_view kAlfabeto =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of `c`, or -1 when it is not in the alphabet.
int valor(char c) {
    const auto i = kAlfabeto.find(c);
    return i == std::string_view::npos ? -1 : static_cast<int>(i);
}

}  // namespace

std::string codificarBase64(std::span<const unsigned char> datos) {
    std::string texto;
    std::uint32_t acumulado = 0;
    int bits = 0;
    for (const unsigned char b : datos) {
        acumulado = (acumulado << 8 | b) & 0xFFFFu;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            texto += kAlfabeto[acumulado >> bits & 0x3Fu];
        }
    }
    // The 2 or 4 bits left over are filled with zeros on the right: 0xFF gives "/" and then
    // 110000, "w".
    if (bits > 0) {
        texto += kAlfabeto[acumulado << (6 - bits) & 0x3Fu];
    }
    return texto;
}

std::optional<std::vector<unsigned char>> decodificarBase64(std::string_view texto) {
    if (texto.size() % 4 == 1) {
        return std::nullopt;
    }
    std::vector<unsigned char> datos;
    std::uint32_t acumulado = 0;
    int bits = 0;
    for (const char c : texto) {
        const int v = valor(c);
        if (v < 0) {
            return std::nullopt;
        }
        acumulado = (acumulado << 6 | static_cast<std::uint32_t>(v)) & 0xFFFFu;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            datos.push_back(static_cast<unsigned char>(acumulado >> bits & 0xFFu));
        }
    }
    // Those filler bits must come back as zero: "/w" gives 0xFF, while "/x" leaves 0001 and is
    // refused.
    if ((acumulado & ((1u << bits) - 1u)) != 0) {
        return std::nullopt;
    }
    return datos;
}

}  // namespace acceso
