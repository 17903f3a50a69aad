// The descriptor-level steps of reading and writing a file, for Linux code that checks a file
// between opening and reading it.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "sistema.h"

namespace cimientos {

/// What a failed open or stat's errno means for a reader.
Lectura porError(int error);

/// `ruta` opened for reading without waiting (a FIFO that nobody writes would hold a plain
/// open for ever) and without becoming the controlling terminal; -1 with errno set when not.
int abrirParaLeer(const std::string& ruta);

/// Reads the file open at `fd`, `datos` its fstat, whole into `texto`: `noNormal` when it is
/// not a regular file, `grande` past `limite` bytes.
Lectura leerAbierto(int fd, const struct stat& datos, std::size_t limite, std::string& texto);

/// Writes all of `texto` to `fd`, again after an interrupted write; false with errno set when
/// a write failed (EIO for one that wrote nothing).
bool escribirTodo(int fd, std::string_view texto);

}  // namespace cimientos
