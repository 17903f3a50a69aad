// What a class's run shows the teacher: the header before anything runs, the progress line as
// it goes, and the table, the copies, the notes and the files written at the end.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "clase/clase.h"
#include "clase/entregas.h"
#include "clase/hoja.h"
#include "clase/memoria.h"
#include "opciones/opciones.h"
#include "sistema/encierro.h"

namespace comprobar {

/// The lines that open the report: how the runs are shut in and limited, which folders are no
/// student's (`ajenas`), and what is taken from before (`memoria`, of `tareas` in all).
std::string cabeceraDeClase(const Opciones& o, const Clase& c, const Encierro& encierro,
                            const Ajenas& ajenas, const Memoria& memoria, std::size_t tareas);

/// The line that says, on a terminal only, how many of the programs to check are done.
class Progreso {
public:
    /// For `total` programs, counting time from now.
    explicit Progreso(std::size_t total) : total_(total) {}

    /// Says `hechos` done, and the time so far; `ultimo`, wipes the line for what follows.
    void decir(std::size_t hechos, bool ultimo);

private:
    std::size_t total_;
    std::size_t ancho_ = 0;  // of what the line says now
    std::chrono::steady_clock::time_point inicio_ = std::chrono::steady_clock::now();
};

/// Writes the table, the copies and the notes on standard output.
void decirClase(const Clase& c);

/// Writes the files `o` asks for (--csv, --json, --junit, --html, --hoja-llena from `hoja`,
/// --informes and, for a platform's download, its zip), each said on standard output; false,
/// and `problema` said, at the first that cannot be written.
bool escribirArchivos(const Opciones& o, const Clase& c, const std::optional<Hoja>& hoja,
                      std::string& problema);

}  // namespace comprobar
