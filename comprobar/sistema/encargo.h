// comprobar's own helper processes: a compiler, or a comprobar checking one program of a class.
// Unlike a Hijo (hijo.h), the learner's program talked to while it runs, an Encargo runs to its
// end on no input, its output and error going to files, and is only waited for or stopped. Both
// start through the one start of each system (arranque_posix.h, arranque_win32.h).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sistema/orden.h"

namespace comprobar {

/// A process of comprobar's own that runs to its end: a compiler, or comprobar checking one
/// program of a class. Its input is empty; its output and its error go to files.
struct Encargo {
    std::intptr_t id = 0;  // the process, as the system names it
};

/// Starts `orden` (no terminal; a bare program name looked for on PATH; at most `orden.memoria`
/// bytes of address space where the system limits it, Linux) writing its output to the new
/// file `salida` and its error to the new file `error`, or to `salida` too when `error` is
/// empty; nothing, and `problema` said as for a run, when it could not start.
std::optional<Encargo> encargar(const Orden& orden, const std::filesystem::path& salida,
                                const std::filesystem::path& error, std::string& problema);

/// Waits at most `plazo` for one of `encargos` to end: its place in the list, and its exit
/// status (-1 when it did not end by itself). Nothing when none ended by then, or once
/// comprobar is interrupted.
std::optional<std::pair<std::size_t, int>> aguardarEncargo(const std::vector<Encargo>& encargos,
                                                           std::chrono::milliseconds plazo);

/// Asks each of `encargos` to stop, then waits until all are gone, and what they started too.
void pararEncargos(const std::vector<Encargo>& encargos);

/// Keeps the programs comprobar starts from reaching into it (where the system lets them,
/// as the same user): its memory, its descriptors. For the class mode's comprobar, whose
/// report a student's program must not write.
void cerrarseALosSuyos();

}  // namespace comprobar
