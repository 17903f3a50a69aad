// What every tool answers to --version, in GNU's form.
#pragma once

#include <string>
#include <string_view>

namespace cimientos {

/// The text `programa --version` writes, each line ended: "programa (consolas-es) VERSIÓN", the
/// copyright, the licence and that there is no warranty.
inline std::string textoDeVersion(std::string_view programa, std::string_view version) {
    return std::string(programa) + " (consolas-es) " + std::string(version) +
           "\n"
           "Copyright (C) 2026 Los autores de consolas-es.\n"
           "Licencia MIT: se puede usar, copiar, cambiar y repartir; lo dice el archivo\n"
           "LICENSE, que viene con el programa.\n"
           "No hay NINGUNA GARANTÍA, hasta donde lo permite la ley.\n";
}

}  // namespace cimientos
