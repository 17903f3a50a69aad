// One run of a program at a terminal of ours, its lines typed as it waits for them.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "casos/reglas.h"
#include "sistema/orden.h"

namespace comprobar {

/// Runs `orden` with its standard input and output on a terminal of ours where the system has
/// them (standard error apart): each line of `lineas` is typed once the program waits for it,
/// then the end of input each time it waits again; its output is read all along. Stops it,
/// with every process it started, after `limite` or when comprobar is interrupted, or once its
/// input has ended and its output is past `posible` (Fin::salidaTrasElFin). Nothing, and
/// `problema` said, when it could not start.
std::optional<Resultado> ejecutar(const Orden& orden, const std::vector<std::string>& lineas,
                                  std::chrono::milliseconds limite, const SalidaPosible& posible,
                                  std::string& problema);

}  // namespace comprobar
