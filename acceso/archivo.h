// Where the settings file is and how it is read and written, which differs per system.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sistema.h"

namespace acceso {

using cimientos::Lectura;

/// The settings file, in UTF-8: the environment variable LOGIN_CONFIG when set and not empty
/// (on Linux, only when the program runs with no privileges raised over its caller's), else
/// login.conf in the folder of the running program; nothing when that folder is unknown.
std::optional<std::string> rutaAjustes();

/// Who else than root and the user running could change a settings file, on Linux.
enum class Riesgo {
    ninguno,
    inseguro,         // others than its owner and root may write the file
    ajeno,            // the file belongs to neither root nor the user running
    carpetaInsegura,  // others than its owner and root may write in a folder above it
    carpetaAjena,     // a folder above it belongs to neither root nor the user
};

/// What the checks of a settings file found. For a folder at fault, `carpeta` names it, as
/// the system resolved it (links followed), and `propia` says it is the file's own folder.
struct Revision {
    Lectura lectura = Lectura::bien;
    Riesgo riesgo = Riesgo::ninguno;
    std::string carpeta;
    bool propia = false;

    bool bien() const { return lectura == Lectura::bien && riesgo == Riesgo::ninguno; }
};

/// As cimientos::leerArchivo, for a file that says who may log in; on Linux checked as sshd's
/// StrictModes checks: the file the links lead to must belong to root or the user running (its
/// real or effective user) and be written by nobody else, and every folder from its own up to
/// the root likewise, unless the folder is sticky (as /tmp is): anyone who could change the
/// file, or put another in its place, could set their own password. This is login's own step:
/// other readers take a file as cimientos::leerArchivo gives it.
Revision leerArchivoProtegido(const std::string& ruta, std::size_t limite, std::string& texto);

/// What escribirArchivoProtegido did: `destino` is the file written or to be written (the file the
/// links of `ruta` lead to), `porEnlace` says a link was followed. On failure either
/// `revision` names a folder leerArchivoProtegido would refuse, or `problema` says in Spanish why
/// the file could not be written; both are empty on success.
struct Escritura {
    std::string destino;
    bool porEnlace = false;
    Revision revision;
    std::string problema;
};

/// Writes `texto` as the settings file at `ruta` (UTF-8), through its symbolic links to the file
/// they lead to: a new file is written in that file's folder and then renamed over it. The new file
/// keeps the old one's group and permission bits without write for group and others; a file
/// that did not exist is readable and writable by its owner only. Refused without writing
/// when leerArchivoProtegido would refuse a folder above it. On failure the file is as it was and
/// no new file is left behind, also when a signal that can be caught ends the program meanwhile.
Escritura escribirArchivoProtegido(const std::string& ruta, std::string_view texto);

/// The name of a file that does not exist yet in the folder of `ruta`, for
/// escribirArchivoProtegido; nothing when no random bytes could be had.
std::optional<std::string> nombreTemporal(const std::string& ruta);

}  // namespace acceso
