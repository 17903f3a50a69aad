// The folder a case runs in: what the case puts there, made without leaving it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "casos/casos.h"
#include "sistema/orden.h"

namespace comprobar {

/// Makes in `carpeta`, new and empty, the case's files (readable and writable by their owner
/// only), FIFOs, links and modes, in that order, and sets `orden`'s folder and environment:
/// HOME is that folder, then come the case's own variables. Each name, one leerTabla accepted,
/// is reached from `carpeta` one part at a time, the missing folders made, never through a
/// link. False, and `problema` said (the case, the field, the name and why), when anything
/// could not be made.
bool preparar(const Caso& caso, const std::filesystem::path& carpeta, Orden& orden,
              std::string& problema);

/// Removes a run's folder and everything in it, whatever modes the case gave them, following
/// no link.
void borrar(const std::filesystem::path& carpeta);

// What differs per system. Each reaches `nombre` inside `carpeta` as preparar says; false, and
// `problema` says why, when that or the making failed.

/// A new file `nombre` holding `contenido`; nothing there may have that name yet.
bool escribirDentro(const std::filesystem::path& carpeta, std::string_view nombre,
                    std::string_view contenido, std::string& problema);
/// A FIFO; false where the system has none.
bool fifoDentro(const std::filesystem::path& carpeta, std::string_view nombre,
                std::string& problema);
/// A symbolic link to `destino`, which may be anything.
bool enlaceDentro(const std::filesystem::path& carpeta, std::string_view nombre,
                  std::string_view destino, std::string& problema);
/// The mode of `nombre` ("." for `carpeta` itself), which must not be a link.
bool modoDentro(const std::filesystem::path& carpeta, std::string_view nombre, unsigned modo,
                std::string& problema);

}  // namespace comprobar
