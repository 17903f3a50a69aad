// What a check's report says before its first case: the account its cases use, the table and
// the system whose output is expected, what is wrong with how the program is run, what cannot be
// seen of its waits, and why some cases do not count for its language.
#pragma once

#include <string>

#include "casos/casos.h"
#include "opciones/opciones.h"

namespace comprobar {

/// The header of the report of `tabla` checked as `o` says; `aviso`, what is wrong with how the
/// system is to run the program ("" if nothing); `consola`, it is run at a console of its own.
std::string cabeceraDelInforme(const Opciones& o, const Tabla& tabla, const std::string& aviso,
                               bool consola);

}  // namespace comprobar
