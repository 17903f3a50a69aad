// comprobar --clase: every program of every student of a class, checked at once.
#pragma once

#include <filesystem>

#include "opciones/opciones.h"

namespace comprobar {

/// Checks the class in `o.clase` on the tables in `casos`: each student's sources compiled,
/// each program checked by a comprobar of its own, `o.hilos` at a time; says the table and
/// writes the files asked for. Its exit status.
int comprobarClase(const Opciones& o, const std::filesystem::path& casos);

}  // namespace comprobar
