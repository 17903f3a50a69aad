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

/// `r` as a person at the terminal saw it: what the program wrote on standard error just
/// before it waited for input is put in its output at that point. Python's input() shows its
/// prompt there when it runs at a terminal; a program judged with its prompts missing is judged
/// again this way. Unchanged where the waits are not known.
Resultado comoSeVe(const Resultado& r);

/// True when the run ended badly, whatever the case leaves to the implementer: by a signal, an
/// exception or the time limit, or with another status than `estado` and text on standard
/// error, as an interpreter's uncaught error ends.
bool terminoMal(const Resultado& r, int estado);

/// How the run `r` of a case expecting `esperado` and `estado` did. `exacto`: the output must
/// be the expected bytes even where only its shape is fixed.
Juicio juzgar(const Esperado& esperado, int estado, const Resultado& r,
              std::chrono::milliseconds limite, bool exacto);

}  // namespace comprobar
