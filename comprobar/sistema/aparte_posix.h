// What a run's child does on Linux to have a PID namespace of its own (aparte_posix.cpp).
#pragma once

namespace comprobar {

/// In a child of comprobar's, once entrarAparte has been, before its program: a new PID
/// namespace with at most kProcesosPorCaso processes. Returns in the process that is to become
/// the program, a grandchild (the one before it stays as the namespace's first process, reaps
/// what is left and writes the program's wait status to `estado` when it ends; when that one
/// ends, so does everything in the namespace). False, and nothing changed, when the system gives
/// no namespace; a failure past that ends the child with 127 and its errno on `aviso`.
bool apartarse(int estado, int aviso);

}  // namespace comprobar
