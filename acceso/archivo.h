// Where the settings file is and how it is read, which differs per system.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

namespace acceso {

/// The settings file, in UTF-8: the environment variable LOGIN_CONFIG when set and not empty,
/// else login.conf in the folder of the running program; nothing when that folder is unknown.
std::optional<std::string> rutaAjustes();

enum class Lectura { bien, ilegible, grande };

/// Opens the file at `ruta` (UTF-8) for reading bytes; null when it cannot be opened.
std::FILE* abrirArchivo(const std::string& ruta);

/// Reads the whole file at `ruta` into `texto`; `grande` when it holds more than `limite` bytes.
Lectura leerArchivo(const std::string& ruta, std::size_t limite, std::string& texto);

}  // namespace acceso
