#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "archivo.h"

namespace acceso {

namespace {

std::string utf8(std::wstring_view texto) {
    if (texto.empty()) {
        return {};
    }
    const int largo = static_cast<int>(texto.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, texto.data(), largo, nullptr, 0, nullptr, nullptr);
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

}  // namespace

// Wide-character calls throughout, so a path in any script survives the ANSI code page.
std::optional<std::string> rutaAjustes() {
    if (const wchar_t* ruta = _wgetenv(L"LOGIN_CONFIG"); ruta != nullptr && *ruta != L'\0') {
        return utf8(ruta);
    }
    wchar_t programa[32768];
    const DWORD n = GetModuleFileNameW(nullptr, programa, sizeof programa / sizeof programa[0]);
    if (n == 0 || n >= sizeof programa / sizeof programa[0]) {
        return std::nullopt;
    }
    std::wstring ruta(programa, n);
    const auto barra = ruta.find_last_of(L"\\/");
    ruta.erase(barra == std::wstring::npos ? 0 : barra + 1);
    return utf8(ruta + L"login.conf");
}

std::FILE* abrirArchivo(const std::string& ruta) {
    const std::wstring nombre = ancho(ruta);
    return nombre.empty() ? nullptr : _wfopen(nombre.c_str(), L"rb");
}

}  // namespace acceso
