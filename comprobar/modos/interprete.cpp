/*
 * Builds the command a case runs from the executable already found and the typed words, making
 * absolute the path of a script given to an interpreter.
 */
#include "modos/interprete.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string_view>

#include "juicio/lenguaje.h"
#include "sistema/rutas.h"

namespace comprobar {

std::vector<std::string> argumentosDe(const std::string& ejecutable,
                                      const std::vector<std::string>& orden) {
    std::vector<std::string> r{ejecutable};
    bool guion = esInterprete(ejecutable);
    for (std::size_t i = 1; i < orden.size(); ++i) {
        const std::string& a = orden[i];
        std::error_code e;
        const auto nombre = ruta(a);
        if (guion && !a.starts_with("-")) {
            // Only the first argument without a dash can be the script: in `-u a.py b.py`, `b.py`
            // stays as typed even if `a.py` is not a file here.
            guion = false;
            if (nombre.is_relative() && std::filesystem::is_regular_file(nombre, e)) {
                r.push_back(enUtf8(std::filesystem::absolute(nombre, e)));
                continue;
            }
        }
        r.push_back(a);
    }
    return r;
}

}  // namespace comprobar
