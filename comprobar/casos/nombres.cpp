/*
 * Pure string work on single file names, with no look at the disk: three tests, and a repair,
 * nombreParaTodos, that applies them in order, characters first, then the end, then the whole
 * name.
 */
#include "casos/nombres.h"

#include <algorithm>
#include <array>

namespace comprobar {

namespace {

constexpr std::array<std::string_view, 22> kDispositivos = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};

}  // namespace

bool caracterAjeno(char c) {
    // Compared unsigned: where char is signed, the bytes of UTF-8 letters would be negative and
    // pass for control characters.
    return static_cast<unsigned char>(c) < 0x20 ||
           std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
}

bool finalAjeno(std::string_view nombre) {
    return !nombre.empty() && (nombre.back() == '.' || nombre.back() == ' ');
}

bool esDispositivo(std::string_view nombre) {
    // "con .c" is cut to "con ", then to "con", and matches as "CON"; "COM10" matches nothing.
    std::string base(nombre.substr(0, nombre.find('.')));
    while (!base.empty() && base.back() == ' ') {
        base.pop_back();
    }
    std::transform(base.begin(), base.end(), base.begin(), [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return std::find(kDispositivos.begin(), kDispositivos.end(), base) != kDispositivos.end();
}

std::string nombreParaTodos(std::string_view nombre) {
    std::string r;
    for (const char letra : nombre) {
        r += caracterAjeno(letra) ? '_' : letra;
    }
    while (finalAjeno(r)) {
        r.pop_back();
    }
    // Different names can come out alike: "a?" and "a*" both give "a_".
    return r.empty() || r.front() == '.' || esDispositivo(r) ? "_" + r : r;
}

}  // namespace comprobar
