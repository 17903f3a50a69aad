/*
 * Prepares what exec takes in two steps: strings that own the text, then pointers into them, which
 * changing those strings can leave dangling.
 */
#include "sistema/arranque_posix.h"

#include <unistd.h>

#include <algorithm>

namespace comprobar {

std::vector<std::string> entornoDelHijo(const Orden& orden) {
    std::vector<std::string> r;
    for (char** v = environ; *v != nullptr; ++v) {
        const std::string_view linea(*v);
        bool tapada = false;
        for (const auto& [nombre, valor] : orden.entorno) {
            // The '=' must come right after the name: overriding PATH drops "PATH=/bin" but keeps
            // "PATHX=1".
            tapada = tapada || (linea.size() > nombre.size() && linea.starts_with(nombre) &&
                                linea[nombre.size()] == '=');
        }
        if (!tapada) {
            r.emplace_back(linea);
        }
    }
    for (const auto& [nombre, valor] : orden.entorno) {
        r.push_back(nombre);
        r.back().append("=").append(valor);
    }
    return r;
}

std::vector<char*> punteros(std::vector<std::string>& textos) {
    // The extra slot stays null and ends the array; with no texts it is the only one.
    std::vector<char*> r(textos.size() + 1, nullptr);
    std::transform(textos.begin(), textos.end(), r.begin(),
                   [](std::string& t) { return t.data(); });
    return r;
}

}  // namespace comprobar
