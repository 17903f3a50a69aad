#include <windows.h>
// After windows.h, which defines the types it uses.
#include <shellapi.h>

#include <iterator>

#include "sistema.h"
#include "sistema_win32.h"
#include "texto_ancho.h"

namespace cimientos {

// Wide-character calls throughout, so a path in any script survives the ANSI code page.
std::optional<std::string> carpetaDelPrograma() {
    wchar_t programa[32768];
    const DWORD n = GetModuleFileNameW(nullptr, programa, static_cast<DWORD>(std::size(programa)));
    if (n == 0 || n >= std::size(programa)) {
        return std::nullopt;
    }
    std::wstring ruta(programa, n);
    const auto barra = ruta.find_last_of(L"\\/");
    ruta.erase(barra == std::wstring::npos ? 0 : barra + 1);
    return utf8(ruta);
}

bool escribirArchivo(const std::string& ruta, std::string_view texto) {
    const std::wstring nombre = ancho(ruta);
    const HANDLE archivo = nombre.empty()
                               ? INVALID_HANDLE_VALUE
                               : CreateFileW(nombre.c_str(), GENERIC_WRITE, 0, nullptr,
                                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (archivo == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool bien = escribirTodo(archivo, texto);
    return CloseHandle(archivo) != 0 && bien;
}

bool escribirTodo(HANDLE archivo, std::string_view texto) {
    while (!texto.empty()) {
        DWORD escritos = 0;
        const auto trozo = static_cast<DWORD>(std::min<std::size_t>(texto.size(), 1U << 20));
        if (WriteFile(archivo, texto.data(), trozo, &escritos, nullptr) == 0 || escritos == 0) {
            return false;
        }
        texto.remove_prefix(escritos);
    }
    return true;
}

Lectura leerArchivo(const std::string& ruta, std::size_t limite, std::string& texto) {
    const std::wstring nombre = ancho(ruta);
    if (nombre.empty()) {
        return Lectura::falta;
    }
    // Backup semantics so that a folder opens too, and is then told apart from a file.
    const HANDLE archivo =
        CreateFileW(nombre.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (archivo == INVALID_HANDLE_VALUE) {
        switch (GetLastError()) {
            case ERROR_FILE_NOT_FOUND:
            case ERROR_PATH_NOT_FOUND:
            case ERROR_INVALID_NAME:
                return Lectura::falta;
            case ERROR_ACCESS_DENIED:
                return Lectura::prohibida;
            case ERROR_CANT_RESOLVE_FILENAME:
                return Lectura::bucle;
            default:
                return Lectura::ilegible;
        }
    }
    Lectura r = Lectura::bien;
    BY_HANDLE_FILE_INFORMATION datos{};
    if (GetFileType(archivo) != FILE_TYPE_DISK ||
        (GetFileInformationByHandle(archivo, &datos) != 0 &&
         (datos.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)) {
        r = Lectura::noNormal;
    }
    // In pieces, so a settings file of a few lines costs a few lines, whatever the limit.
    texto.clear();
    char trozo[4096];
    while (r == Lectura::bien && texto.size() <= limite) {
        DWORD leidos = 0;
        if (ReadFile(archivo, trozo, sizeof trozo, &leidos, nullptr) == 0) {
            r = Lectura::ilegible;
        } else if (leidos == 0) {
            break;
        } else {
            texto.append(trozo, leidos);
        }
    }
    CloseHandle(archivo);
    return r == Lectura::bien && texto.size() > limite ? Lectura::grande : r;
}

// The wide command line, so a file name in any script survives the ANSI code page.
std::vector<std::string> argumentos(int argc, char** argv) {
    int n = 0;
    LPWSTR* anchos = CommandLineToArgvW(GetCommandLineW(), &n);
    if (anchos == nullptr) {
        return {argv, argv + argc};
    }
    std::vector<std::string> r;
    r.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        r.push_back(utf8(anchos[i]));
    }
    LocalFree(anchos);
    return r;
}

}  // namespace cimientos
