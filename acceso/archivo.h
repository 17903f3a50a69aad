// Where the settings file is and how it is read and written, which differs per system.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace acceso {

/// The folder of the running program, in UTF-8 and ending in its separator; nothing when the
/// system cannot tell.
std::optional<std::string> carpetaDelPrograma();

/// The settings file, in UTF-8: the environment variable LOGIN_CONFIG when set and not empty
/// (on Linux, only when the program runs with no privileges raised over its caller's), else
/// login.conf in the folder of the running program; nothing when that folder is unknown.
std::optional<std::string> rutaAjustes();

enum class Lectura {
    bien,
    falta,            // no such file
    prohibida,        // the caller may not read it
    bucle,            // symbolic links that lead round in a circle
    noNormal,         // a folder, a FIFO, a device: not a regular file
    grande,           // more than the limit
    inseguro,         // on Linux, others than its owner and root may write the file
    ajeno,            // on Linux, the file belongs to neither root nor the user running
    carpetaInsegura,  // on Linux, others than its owner and root may write in a folder above it
    carpetaAjena,     // on Linux, a folder above it belongs to neither root nor the user
    ilegible,         // any other failure
};

/// What the checks of a settings file found. For a folder at fault, `carpeta` names it, as
/// the system resolved it (links followed), and `propia` says it is the file's own folder.
struct Revision {
    Lectura lectura = Lectura::bien;
    std::string carpeta;
    bool propia = false;
};

/// Reads the whole regular file at `ruta` (UTF-8) into `texto`, never waiting at open; what is
/// wrong with it otherwise. `grande` when it holds more than `limite` bytes. On Linux,
/// `inseguro` or `carpetaInsegura` when others than its owner and root may write it or its
/// folder (but a sticky one).
Lectura leerArchivo(const std::string& ruta, std::size_t limite, std::string& texto);

/// As leerArchivo, for a file that says who may log in; on Linux checked as sshd's StrictModes
/// checks: the file the links lead to must belong to root or the user running (its real or
/// effective user) and be written by nobody else, and every folder from its own up to the root
/// likewise, unless the folder is sticky (as /tmp is): anyone who could change the file, or put
/// another in its place, could set their own password.
Revision leerArchivoProtegido(const std::string& ruta, std::size_t limite, std::string& texto);

/// Writes `texto` as the file at `ruta` (UTF-8): a new file, readable and writable by its
/// owner only, is written in the same folder and then renamed over `ruta`. False when that
/// failed; `ruta` is then as it was and no new file is left behind.
bool escribirArchivo(const std::string& ruta, std::string_view texto);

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

/// The name of a file that does not exist yet in the folder of `ruta`, for escribirArchivo;
/// nothing when no random bytes could be had.
std::optional<std::string> nombreTemporal(const std::string& ruta);

/// The program's arguments, argv[0] included, in UTF-8.
std::vector<std::string> argumentos(int argc, char** argv);

}  // namespace acceso
