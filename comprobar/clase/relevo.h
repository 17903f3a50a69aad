// When a class is ending and workers are idle, they take the cases a slow program has left: the
// comprobar checking it is told where to stop, and new ones check the rest, each a stretch.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "clase/partes.h"
#include "clase/pasos.h"

namespace comprobar {

/// How long a piece runs before its cases may be shared: most programs are checked sooner than
/// a new comprobar would start.
inline constexpr std::chrono::milliseconds kAntesDelRelevo{500};

/// A piece whose cases left may be taken: those after the one it runs.
struct Relevo {
    std::size_t tarea = 0, pieza = 0;
    Tramo resto;
    std::chrono::milliseconds gastado{0};  // of its budget, spent before resto
};

/// Of the pieces of `enMarcha` under way since kAntesDelRelevo before `ahora` or longer, the
/// one with the most cases left after the one it runs, as its answer so far tells; nothing when
/// none has one left.
std::optional<Relevo> elegirRelevo(const std::vector<EnMarcha>& enMarcha,
                                   std::chrono::steady_clock::time_point ahora);

/// Cuts piece r.pieza of `en` short before r.resto, its cut written, and adds at most `libres`
/// pieces that take r.resto among them: their places in en.piezas. None when the cut could not
/// be written.
std::vector<std::size_t> relevar(EnMarcha& en, const Relevo& r, std::size_t libres);

/// Gives the cases the slowest checks of `enMarcha` have left to `libres` idle workers, each
/// piece started by `lanzar(tarea, pieza)`: false when one could not start.
bool relevarLibres(std::vector<EnMarcha>& enMarcha, std::size_t libres,
                   const std::function<bool(std::size_t, std::size_t)>& lanzar);

}  // namespace comprobar
