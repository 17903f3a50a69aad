// Judging one run against what its case expects.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "proceso.h"
#include "reglas.h"

namespace comprobar {

struct Juicio {
    // Every way the run differs from the case, in Spanish; none when it passed.
    std::vector<std::string> fallos;
    bool salidaDistinta = false;
    // The output passed on its shape alone: the wording of its last line is the program's own.
    bool enForma = false;
    // The first input line taken before the program had shown its prompt for it.
    std::optional<std::size_t> sinPregunta;
};

/// How the run `r` of a case expecting `esperado` and `estado` did. `exacto`: the output must
/// be the expected bytes even where only its shape is fixed.
Juicio juzgar(const Esperado& esperado, int estado, const Resultado& r,
              std::chrono::milliseconds limite, bool exacto);

}  // namespace comprobar
