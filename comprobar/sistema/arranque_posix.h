// What starting a process needs on Linux, for the runs (hijo_posix.cpp) and comprobar's
// own helper processes (encargo_posix.cpp) alike.
#pragma once

#include <string>
#include <vector>

#include "sistema/orden.h"

namespace comprobar {

/// comprobar's environment with `orden.entorno` set on top: each of its variables replaces
/// ours of that name.
std::vector<std::string> entornoDelHijo(const Orden& orden);

/// `textos` as the null-ended array of pointers that exec takes; valid while `textos` is.
std::vector<char*> punteros(std::vector<std::string>& textos);

}  // namespace comprobar
