// One task's steps: a source compiled, then the program checked by a comprobar of its own, and
// what each step leaves read into the student's submission.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "clase/clase.h"
#include "clase/partes.h"
#include "clase/plan.h"
#include "opciones/opciones.h"
#include "sistema/encargo.h"
#include "sistema/encierro.h"

namespace comprobar {

/// The file in a piece's folder of its cut where the class writes the case it is to stop at.
inline constexpr std::string_view kArchivoDelCorte = "hasta";

/// What a task's steps need of the class's run.
struct Medios {
    const Plan& plan;
    const Opciones& o;
    const Herramientas& h;
    const Encierro& encierro;
    std::filesystem::path casos;    // the tables' folder, a real path
    std::filesystem::path nuestra;  // ours, where each task has a folder
};

/// One comprobar's share of a task's check: all its cases, until idle workers take the last.
struct Pieza {
    Tramo dado;  // the cases it was asked for
    Tramo suyo;  // those it keeps: `dado`, or less once others took the rest
    std::chrono::milliseconds gastado{0};  // of the program's budget, spent before `dado`
    std::filesystem::path carpeta;         // its report, its answer and the file of its cut
    std::chrono::steady_clock::time_point inicio;
    bool enCurso = false;
    int estado = 0;  // how it ended
};

/// Where a task stands.
struct EnMarcha {
    std::filesystem::path carpeta;  // ours: the compiled program, the reports; "" before it starts
    bool compilando = false;        // the encargo under way is its compiler
    std::vector<Pieza> piezas;      // its check's comprobars, the first given all the cases
};

/// The arguments of `t`'s comprobar, its own name first, as `m` asks and with the names of
/// itself, the tables' folder and the program it checks as it sees them.
std::vector<std::string> ordenDeComprobar(const Medios& m, const Tarea& t,
                                          const std::string& comprobar, const std::string& casos,
                                          const std::string& programa);

/// Starts what `t` needs next: its compiler, when it is a source not compiled yet, else its
/// check, all its cases in its first piece; its deadline in `plazo`. Nothing, and `problema`
/// said, when it could not start.
std::optional<Encargo> empezar(const Medios& m, const Tarea& t, EnMarcha& en,
                               std::chrono::steady_clock::time_point& plazo, std::string& problema);

/// Starts the comprobar of `t`'s piece `k`, as empezar does.
std::optional<Encargo> empezarPieza(const Medios& m, const Tarea& t, EnMarcha& en, std::size_t k,
                                    std::chrono::steady_clock::time_point& plazo,
                                    std::string& problema);

/// What piece `p` has answered so far; nothing when it is no answer of ours.
std::optional<Avance> avanceDe(const Pieza& p);

/// What `t`'s compiler, ended with `estado` (kFueraDePlazo when stopped at its deadline), tells,
/// read into `e`: true when the source compiled, and its check is next.
bool compilado(const Medios& m, EnMarcha& en, int estado, Entrega& e);

/// Piece `k` of `en` ended with `estado`: true once every piece of its check has.
bool acabada(EnMarcha& en, std::size_t k, int estado);

/// What the pieces of a check, every one ended, tell, read into `e`: the answer and the report
/// of one comprobar that checked all the cases.
void comprobado(const Medios& m, const Tarea& t, const EnMarcha& en, Entrega& e);

}  // namespace comprobar
