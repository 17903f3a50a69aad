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
    carpetaInsegura,  // on Linux, others than its owner and root may replace it in its folder
    ilegible,         // any other failure
};

/// Reads the whole regular file at `ruta` (UTF-8) into `texto`, never waiting at open; what is
/// wrong with it otherwise. `grande` when it holds more than `limite` bytes.
Lectura leerArchivo(const std::string& ruta, std::size_t limite, std::string& texto);

/// Writes `texto` as the file at `ruta` (UTF-8): a new file, readable and writable by its
/// owner only, is written in the same folder and then renamed over `ruta`. False when that
/// failed; `ruta` is then as it was and no new file is left behind.
bool escribirArchivo(const std::string& ruta, std::string_view texto);

/// The name of a file that does not exist yet in the folder of `ruta`, for escribirArchivo;
/// nothing when no random bytes could be had.
std::optional<std::string> nombreTemporal(const std::string& ruta);

/// The program's arguments, argv[0] included, in UTF-8.
std::vector<std::string> argumentos(int argc, char** argv);

}  // namespace acceso
