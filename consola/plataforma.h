// What the console layer does differently on each system.
#pragma once

#include <string_view>

namespace consola::plataforma {

/// How this system's C library spells a NaN whose sign bit is set.
std::string_view nanNegativo();

}  // namespace consola::plataforma
