// One program's cases shared among workers when a class is ending: the table cut into stretches,
// each worker's answer taken for its own stretch only, and the answers put back together as the
// one a single worker would have given.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "clase/avance.h"
#include "clase/protocolo.h"
#include "sistema/maquina.h"

namespace comprobar {

/// The cases [desde, hasta) of a table.
struct Tramo {
    std::size_t desde = 0, hasta = 0;

    std::size_t cuantos() const { return hasta > desde ? hasta - desde : 0; }
    bool operator==(const Tramo&) const = default;
};

/// `t` cut into at most `partes` stretches one after another, the longer first, none empty.
std::vector<Tramo> repartir(Tramo t, std::size_t partes);

/// What a program checked as one worker would have said of it.
struct Unido {
    Respuesta respuesta;
    std::string informe;  // its report, as the worker writes it on its standard output
};

/// The answers of the workers of one program, each with the stretch that is its own, put back
/// together for a table of `casos` cases of `limite` each: its header the first's, the cases
/// after the budget is spent over all those before them told as not run, the first failures in
/// full (every one with `todo`), its last line counted over all for `sistema`. Nothing when they
/// do not cover the table once over, or one has not said all it will.
std::optional<Unido> unir(std::vector<std::pair<Avance, Tramo>> partes, std::size_t casos,
                          std::chrono::milliseconds limite, bool todo, Sistema sistema);

/// What the program has spent of its budget by the cases of `a` in `t`, with `antes` spent
/// before them.
std::chrono::milliseconds gastadoEn(const Avance& a, Tramo t, std::chrono::milliseconds antes);

}  // namespace comprobar
