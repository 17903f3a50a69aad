#include <windows.h>

#include <algorithm>
#include <optional>

#include "casos/carpeta.h"
#include "sistema/rutas.h"
#include "sistema_win32.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

namespace fs = std::filesystem;

std::string porque(DWORD error) { return "error " + std::to_string(error) + " de Windows"; }

// A link or a junction: Windows follows either when the name is opened.
bool esEnlace(DWORD atributos) { return (atributos & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

// The folder that holds the last part of `nombre`, reached from `carpeta` one part at a time,
// each part checked to be a folder and no link, the missing ones made; `hoja` is left with the
// last part. The folder is the user's own and no program runs in it yet, so a part cannot
// change between its check and its use.
std::optional<fs::path> padre(const fs::path& carpeta, std::string_view nombre, std::string& hoja,
                              std::string& problema) {
    fs::path p = carpeta;
    for (auto barra = nombre.find('/'); barra != std::string_view::npos; barra = nombre.find('/')) {
        const std::string_view parte = nombre.substr(0, barra);
        nombre.remove_prefix(barra + 1);
        p /= ruta(parte);
        const DWORD atributos = GetFileAttributesW(p.c_str());
        if (atributos == INVALID_FILE_ATTRIBUTES) {
            if (CreateDirectoryW(p.c_str(), nullptr) == 0) {
                problema = porque(GetLastError());
                return std::nullopt;
            }
        } else if (esEnlace(atributos)) {
            problema = "«" + visible(parte) + "» es un enlace";
            return std::nullopt;
        } else if ((atributos & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            problema = "«" + visible(parte) + "» no es una carpeta";
            return std::nullopt;
        }
    }
    hoja = std::string(nombre);
    return p / ruta(hoja);
}

}  // namespace

bool escribirDentro(const fs::path& carpeta, std::string_view nombre, std::string_view contenido,
                    std::string& problema) {
    std::string hoja;
    const auto p = padre(carpeta, nombre, hoja, problema);
    if (!p) {
        return false;
    }
    // A new file only, and a link in its place is opened itself, never followed.
    const HANDLE h = CreateFileW(p->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        problema = porque(GetLastError());
        return false;
    }
    const bool bien = cimientos::escribirTodo(h, contenido);
    if (!bien) {
        problema = porque(GetLastError());
    }
    CloseHandle(h);
    return bien;
}

// Windows has no FIFOs in its file system.
bool fifoDentro(const fs::path&, std::string_view, std::string& problema) {
    problema = "Windows no tiene FIFOs";
    return false;
}

bool enlaceDentro(const fs::path& carpeta, std::string_view nombre, std::string_view destino,
                  std::string& problema) {
    std::string hoja;
    const auto p = padre(carpeta, nombre, hoja, problema);
    if (!p) {
        return false;
    }
    std::error_code e;
    fs::create_symlink(ruta(destino), *p, e);
    if (e) {
        problema = porque(static_cast<DWORD>(e.value()));
        return false;
    }
    return true;
}

bool modoDentro(const fs::path& carpeta, std::string_view nombre, unsigned modo,
                std::string& problema) {
    std::optional<fs::path> p = carpeta;
    if (nombre != ".") {
        std::string hoja;
        p = padre(carpeta, nombre, hoja, problema);
        if (!p) {
            return false;
        }
        const DWORD atributos = GetFileAttributesW(p->c_str());
        if (atributos != INVALID_FILE_ATTRIBUTES && esEnlace(atributos)) {
            problema = "«" + visible(hoja) + "» es un enlace";
            return false;
        }
    }
    std::error_code e;
    fs::permissions(*p, static_cast<fs::perms>(modo), e);
    if (e) {
        problema = porque(static_cast<DWORD>(e.value()));
        return false;
    }
    return true;
}

}  // namespace comprobar
