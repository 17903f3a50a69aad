// Files as every program and tool here reads them, the program's own folder and its arguments:
// what differs per system, below the console layer, the login and comprobar.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cimientos {

enum class Lectura {
    bien,
    falta,      // no such file
    prohibida,  // the caller may not read it
    bucle,      // symbolic links that lead round in a circle
    noNormal,   // a folder, a FIFO, a device: not a regular file
    grande,     // more than the limit
    ilegible,   // any other failure
};

/// Reads the whole regular file at `ruta` (UTF-8) into `texto`, never waiting at open; what is
/// wrong with it otherwise. `grande` when it holds more than `limite` bytes. Who may write it
/// is not looked at.
Lectura leerArchivo(const std::string& ruta, std::size_t limite, std::string& texto);

/// Makes or replaces the file at `ruta` (UTF-8) with `texto`; false when it cannot be written.
bool escribirArchivo(const std::string& ruta, std::string_view texto);

/// The folder of the running program, in UTF-8 and ending in its separator; nothing when the
/// system cannot tell.
std::optional<std::string> carpetaDelPrograma();

/// The program's arguments, argv[0] included, in UTF-8.
std::vector<std::string> argumentos(int argc, char** argv);

}  // namespace cimientos
