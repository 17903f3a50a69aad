/*
 * Converts text between UTF-8 and UTF-16, each way in two passes: the first call has no output
 * buffer and returns the size needed, the second fills a string of that size. A failed conversion
 * gives an empty string.
 */
#include <windows.h>

#include "texto_ancho.h"

namespace cimientos {

std::string utf8(std::wstring_view texto) {
    // The Windows call treats a length of 0 as an error, so empty text never reaches it.
    if (texto.empty()) {
        return {};
    }
    const int largo = static_cast<int>(texto.size());
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, texto.data(), largo, nullptr, 0, nullptr, nullptr);
    if (n <= 0) {
        return {};
    }
    std::string r(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, texto.data(), largo, r.data(), n, nullptr, nullptr);
    return r;
}

std::wstring ancho(std::string_view texto) {
    if (texto.empty()) {
        return {};
    }
    const int largo = static_cast<int>(texto.size());
    const int n = MultiByteToWideChar(CP_UTF8, 0, texto.data(), largo, nullptr, 0);
    if (n <= 0) {
        return {};
    }
    std::wstring r(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, texto.data(), largo, r.data(), n);
    return r;
}

}  // namespace cimientos
