// What the console layer does differently on each system.
#pragma once

#include <string_view>

namespace consola::plataforma {

/// How this system's C library spells a NaN whose sign bit is set.
std::string_view nanNegativo();

/// Makes a write to a closed pipe fail like any other write, instead of ending the process.
void prepararSalida();

}  // namespace consola::plataforma
