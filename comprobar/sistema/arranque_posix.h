// The one way a process starts on Linux, for a run (hijo_posix.cpp), comprobar's own helper
// processes (encargo_posix.cpp) and the probe of a run set apart (aparte_posix.cpp) alike: one
// child made, one set-up before its program, one explanation of a start that failed.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "sistema/descriptor_posix.h"
#include "sistema/orden.h"

namespace comprobar {

/// Where a started process's standard descriptors come from, and its session.
struct Puesto {
    // Descriptors of ours that become its input, output and error: -1 leaves that one to the
    // terminal, where there is one, or to /dev/null.
    std::array<int, 3> estandar{-1, -1, -1};
    // When not null, the name of the terminal that becomes its controlling one in a session of
    // its own, and its input and output where `estandar` gives none. Else it stays in ours.
    const char* terminal = nullptr;
};

/// A process started: its pid, and where it is set apart (Orden::aparte, with a PID namespace
/// made), the pipe that gives how its program ended, since the process itself only waits.
struct Arrancado {
    pid_t pid = 0;
    Descriptor estado;  // not open when it is not set apart
    bool aparte = false;
};

/// Starts `orden` (its program as given, its folder, environment and limits: address space,
/// processor time, and kProcesosPorCaso where set apart) with signals as a shell leaves them
/// and no descriptor of ours but what `puesto` gives. Nothing, and `problema` said in words a
/// learner can act on, when it could not start; the child is then gone.
std::optional<Arrancado> arrancar(const Orden& orden, const Puesto& puesto, std::string& problema);

/// Processor time as RLIMIT_CPU counts it: whole seconds, rounded up.
rlim_t segundosDeCpu(std::chrono::milliseconds cpu);

/// From now on each of `procesos` may take `cpu` more processor time than it has taken (whole
/// seconds, rounded up), never more than its start allowed; one gone, or whose limit cannot be
/// changed, keeps what it had.
void contarCpuDesdeAhora(const std::vector<pid_t>& procesos, std::chrono::milliseconds cpu);

/// What `orden` is given as its environment: LANG=C.UTF-8, our PATH, TERM and TMPDIR where we
/// have them, and `orden.entorno` on top, each of its variables replacing one of that name;
/// nothing else of ours.
std::vector<std::string> entornoDelHijo(const Orden& orden);

}  // namespace comprobar
