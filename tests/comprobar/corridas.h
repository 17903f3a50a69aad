// Runs made up for the core's unit tests: what a program showed and where it waited.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "sistema/orden.h"

namespace comprobar {

/// A run that showed `salida`, having waited for each line at the given output sizes.
inline Resultado corrida(std::string salida, std::vector<std::size_t> pausas) {
    Resultado r;
    r.salida = std::move(salida);
    r.llegados = r.salida.size();
    r.pausas = std::move(pausas);
    r.erroresEnPausa.assign(r.pausas.size(), 0);
    return r;
}

}  // namespace comprobar
