// What a run's child does on Linux to have namespaces of its own (aparte_posix.cpp).
#pragma once

#include <sys/types.h>

#include <array>
#include <string>
#include <vector>

namespace comprobar {

/// All a child needs to set itself apart, made before the fork: after it only system calls.
struct Apartado {
    std::array<char, 64> usuarios{}, grupos{};  // "ID ID 1": the same user and group inside
    std::array<char, 64> tmp{};                 // the options of its new /tmp
    std::vector<const char*> ocultas;           // folders hidden under empty ones
    int estado = -1;  // where the program's wait status is written when it ends
};

/// An Apartado for a run of this process's user, hiding `ocultas` (kept alive by the caller).
Apartado apartado(const std::vector<std::string>& ocultas, int estado);

/// In a child of comprobar's, before its program: new user, mount and PID namespaces, a /proc
/// and a /tmp of their own, `ocultas` hidden, at most kProcesosPorCaso processes. Returns in
/// the process that is to become the program, a grandchild (the one before it stays as the
/// namespace's first process, reaps what is left and writes the program's wait status to
/// `estado` when it ends; when that one ends, so does everything in the namespace). False, and
/// nothing changed, when the system gives no namespace; a failure past that ends the child
/// with 127 and its errno on `aviso`.
bool apartarse(const Apartado& a, int aviso);

}  // namespace comprobar
