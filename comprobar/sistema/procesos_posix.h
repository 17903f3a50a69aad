// What /proc says of processes, for a run (hijo_posix.cpp, espera_posix.cpp) and comprobar's
// own helper processes (encargo_posix.cpp) alike.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace comprobar {

/// A small file of /proc, whole; empty when it cannot be read. `error` gets the failure's
/// errno, 0 when none.
std::string leerTexto(const std::string& ruta, int& error);
std::string leerTexto(const std::string& ruta);

/// Adds to `destino` the processes `pid` started that are still its children, thread by thread.
void anadirHijos(pid_t pid, std::vector<pid_t>& destino);

}  // namespace comprobar
