// Which results a class's run takes from what it kept before, and what it keeps for the next:
// the class's side of guardados.h.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "clase/guardados.h"
#include "clase/pasos.h"

namespace comprobar {

/// What the class keeps, as this run found it and will leave it.
struct Memoria {
    std::filesystem::path carpeta;      // where it is kept (kCarpetaGuardada in the class's)
    Ultimos ultimos;                    // each student's last results
    std::vector<std::string> claves;    // per task: all that decides its result; "" for none
    std::vector<std::size_t> porHacer;  // the tasks to run, in the order they start
    std::size_t pedidas = 0;            // tasks of the students checked: all, or those of --alumno
    std::size_t tomados = 0;            // of those, results taken because nothing changed since
    std::size_t deOtra = 0;   // of those, changed but the same as one kept: its result taken
    std::size_t deAntes = 0;  // results kept from before for others than --alumno
};

/// What need not run again, from what is kept in `carpetaClase`, into `clase`: with --alumno,
/// every other student's last results; else each result kept for exactly what decides it.
/// --alumno names a student by their name or number, or, when no one has it, by their name but
/// for accents and case. False, and `problema` said with the nearest name, for a --alumno that
/// is no one of the class.
bool tomarGuardados(const Medios& m, const std::filesystem::path& carpetaClase, Clase& clase,
                    Memoria& memoria, std::string& problema);

/// Keeps the result of the `k`-th task of the plan under its key, and as its student's last.
void guardar(const Medios& m, const Clase& clase, std::size_t k, Memoria& memoria);

}  // namespace comprobar
