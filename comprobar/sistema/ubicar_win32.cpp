/*
 * Resolves a program name to a full path by the system's own search rules. A name with a folder or
 * drive is completed and checked; a bare one is searched for in the current folder and then PATH,
 * with .exe added first when it lacks it. Either way the result must be a plain file, and a
 * failure leaves its reason in `problema`.
 */
#include <windows.h>

#include <algorithm>
#include <array>
#include <cwchar>
#include <memory>
#include <utility>

#include "sistema/arranque_win32.h"
#include "sistema/ubicar.h"
#include "texto_ancho.h"

namespace comprobar {

using cimientos::ancho;
using cimientos::utf8;

// Windows runs no file through a #! line.
bool esGuion(const std::string&) { return false; }

std::optional<std::string> ubicar(const std::string& programa, std::string& problema) {
    const std::wstring nombre = ancho(programa);
    auto archivo = [](const std::wstring& ruta) {
        const DWORD atributos = GetFileAttributesW(ruta.c_str());
        return atributos != INVALID_FILE_ATTRIBUTES &&
               (atributos & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
    };
    // A drive counts as a folder, so "C:prog" is completed against that drive and not searched
    // for.
    const bool conCarpeta = nombre.find_first_of(L"\\/") != std::wstring::npos ||
                            (nombre.size() >= 2 && nombre[1] == L':');
    if (conCarpeta) {
        // With no buffer the call returns the size needed, terminator included; the second returns
        // the length without it. For "C:\a.exe" that is 9, then 8, so a second result of 9 or more
        // means the path did not fit.
        const DWORD n = GetFullPathNameW(nombre.c_str(), 0, nullptr, nullptr);
        std::wstring ruta(n, L'\0');
        ruta.resize(n > 0 ? GetFullPathNameW(nombre.c_str(), n, ruta.data(), nullptr) : 0);
        if (ruta.empty() || ruta.size() >= n || !archivo(ruta)) {
            problema = !ruta.empty() && GetFileAttributesW(ruta.c_str()) != INVALID_FILE_ATTRIBUTES
                           ? "«" + programa + "» no es un archivo que se pueda ejecutar"
                           : "no existe «" + programa + "»";
            return std::nullopt;
        }
        return utf8(ruta);
    }
    std::wstring path(32767, L'\0');
    const DWORD largo = nombre.empty() ? 0
                                       : GetEnvironmentVariableW(L"PATH", path.data(),
                                                                 static_cast<DWORD>(path.size()));
    // Zero means no PATH, and a value past the buffer is a required size; both leave only the
    // current folder to search.
    path.resize(largo < path.size() ? largo : 0);
    // As cmd does: the current folder first, then PATH.
    const std::wstring buscar = path.empty() ? std::wstring(L".") : L".;" + path;
    // The name as given, and with the usual ending when it lacks it, as a console would run it.
    std::vector<std::wstring> nombres{nombre};
    if (nombre.size() < 4 || compararNombres(std::wstring_view(nombre).substr(nombre.size() - 4),
                                             L".exe") != CSTR_EQUAL) {
        nombres.insert(nombres.begin(), nombre + L".exe");
    }
    // Each name goes through all the folders before the next is tried, so a prog.exe late in PATH
    // wins over a plain prog in the first folder.
    for (const auto& n : nombres) {
        std::wstring ruta(32767, L'\0');
        const DWORD hallado =
            nombre.empty() ? 0
                           : SearchPathW(buscar.c_str(), n.c_str(), nullptr,
                                         static_cast<DWORD>(ruta.size()), ruta.data(), nullptr);
        if (hallado > 0 && hallado < ruta.size()) {
            ruta.resize(hallado);
            if (archivo(ruta)) {
                return utf8(ruta);
            }
        }
    }
    problema = "no se encuentra «" + programa + "» ni en esta carpeta ni en las del PATH";
    return std::nullopt;
}

}  // namespace comprobar
