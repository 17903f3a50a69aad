// One task's steps: a source compiled, then the program checked by a comprobar of its own, and
// what each step leaves read into the student's submission.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "clase/clase.h"
#include "clase/plan.h"
#include "opciones/opciones.h"
#include "sistema/encargo.h"
#include "sistema/encierro.h"

namespace comprobar {

/// What a task's steps need of the class's run.
struct Medios {
    const Plan& plan;
    const Opciones& o;
    const Herramientas& h;
    const Encierro& encierro;
    std::filesystem::path casos;    // the tables' folder, a real path
    std::filesystem::path nuestra;  // ours, where each task has a folder
};

/// Where a task stands.
struct EnMarcha {
    std::filesystem::path carpeta;  // ours: the compiled program, the reports; "" before it starts
    bool compilando = false;        // the encargo under way is its compiler
};

/// The arguments of `t`'s comprobar, its own name first, as `m` asks and with the names of
/// itself, the tables' folder and the program it checks as it sees them.
std::vector<std::string> ordenDeComprobar(const Medios& m, const Tarea& t,
                                          const std::string& comprobar, const std::string& casos,
                                          const std::string& programa);

/// Starts what `t` needs next: its compiler, when it is a source not compiled yet, else its
/// check; its deadline in `plazo`. Nothing, and `problema` said, when it could not start.
std::optional<Encargo> empezar(const Medios& m, const Tarea& t, EnMarcha& en,
                               std::chrono::steady_clock::time_point& plazo, std::string& problema);

/// What the step of `t` that ended with `estado` (kFueraDePlazo when stopped at its deadline)
/// tells, read into `e`. True when it was the compiler and the source compiled: its check is
/// next.
bool terminado(const Medios& m, EnMarcha& en, int estado, Entrega& e);

}  // namespace comprobar
