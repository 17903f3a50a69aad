/*
 * Makes a run's temporary folder and passes paths to text and back with no conversion.
 */
#include <cstdlib>

#include "sistema/rutas.h"

namespace comprobar {

std::optional<std::filesystem::path> carpetaNueva(std::string& problema) {
    std::error_code e;
    std::string plantilla = (std::filesystem::temp_directory_path(e) / "comprobar-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so `plantilla` must be writable and afterwards holds
    // the created folder's name.
    if (e || ::mkdtemp(plantilla.data()) == nullptr) {
        problema = "no se pudo crear una carpeta temporal";
        return std::nullopt;
    }
    return std::filesystem::path(plantilla);
}

std::filesystem::path ruta(std::string_view utf8) { return std::filesystem::path(utf8); }

std::string enUtf8(const std::filesystem::path& ruta) { return ruta.string(); }

}  // namespace comprobar
