// comprobar --clase: every program of every student of a class, checked at once.
#pragma once

#include <filesystem>
#include <string_view>

#include "opciones.h"

namespace comprobar {

/// Checks the class in `o.clase` on the tables in `casos`: each student's sources compiled,
/// each program checked by a comprobar of its own, `o.hilos` at a time; says the table and
/// writes the files asked for. Its exit status.
int comprobarClase(const Opciones& o, const std::filesystem::path& casos);

/// Says what is wrong with the command and where its use is told; the exit status for it.
int usoIncorrecto(std::string_view problema);

}  // namespace comprobar
