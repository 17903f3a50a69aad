// What a run's child does on Linux to have a PID namespace of its own (aparte_posix.cpp).
#pragma once

#include <sys/types.h>

namespace comprobar {

/// A child of comprobar's, as fork makes one, but the first process of a new PID namespace when
/// entrarAparte has been: 0 in the child, its pid in the parent, -1 when neither could be made.
pid_t clonarAparte();

/// In that child, before its program: at most kProcesosPorCaso processes, and the program in a
/// child of its own. Returns in that child; the namespace's first process stays, reaps what
/// is left and writes the program's wait status to `estado` when it ends, and when it ends, so
/// does everything in the namespace. A failure ends it with 127 and its errno on `aviso`.
void apartarse(int estado, int aviso);

}  // namespace comprobar
