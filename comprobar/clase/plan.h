// What a class's run has to do, worked out before anything runs: a column per program someone
// handed in, a row per student, a task per submission, and what each task asks of the
// comprobar that checks it. Pure: it reads no file and starts no process.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "casos/casos.h"
#include "clase/clase.h"
#include "clase/entregas.h"
#include "clase/protocolo.h"
#include "juicio/lenguaje.h"
#include "opciones/opciones.h"

namespace comprobar {

/// One student's one program, as handed in.
struct Tarea {
    std::size_t alumno = 0, programa = 0;  // indexes into the class's rows and columns
    Tipo tipo = Tipo::ejecutable;
    std::filesystem::path entregado;  // the student's file, absolute
    std::vector<Archivo> suyos = {};  // all the student handed in, `entregado` among them
};

/// The tools the class's sources need.
struct Necesarias {
    bool c = false, cxx = false, python = false;
};

/// The tools a class's run uses, each by its real path: comprobar itself, and the compilers and
/// Python the sources need ("" when none needs it).
struct Herramientas {
    std::string comprobar, cc, cxx, python;
};

/// Everything a class's run does, before it runs.
struct Plan {
    Clase clase;  // its columns and rows, every submission not yet checked
    std::vector<Tarea> tareas;
    std::vector<std::vector<std::string>> sin;  // per column: the tags of --sin its table has
    std::vector<std::size_t> casosDe;           // per column: how many cases its table has
    Necesarias necesarias;
};

/// The plan for the students `dados` of the class folder `carpeta` on `tablas` as `o` asks, its
/// rows in the order of a Spanish list (antesEnEspanol, then the platform's number); nothing, and
/// `problema` said, when a tag of --sin is no table's or no student handed in a program with a
/// table.
std::optional<Plan> planear(const std::vector<Estudiante>& dados, const std::vector<Tabla>& tablas,
                            const Opciones& o, std::string_view carpeta, std::string& problema);

/// The language a submission is judged as: which of its table's tagged cases count for it.
Lenguaje lenguajeEntregado(Tipo tipo, const std::filesystem::path& archivo);

/// The words of a command as typed ("gcc -std=c99"), apart by blanks.
std::vector<std::string> palabras(const std::string& orden);

/// What `t` asks of its comprobar: the teacher's settings with the task's own; `programa` is the
/// program as that comprobar sees it, `python` the interpreter, `casos` the tables' folder.
Peticion peticionDe(const Plan& plan, const Tarea& t, const Opciones& o, bool aparte,
                    const std::string& casos, const std::string& programa,
                    const std::string& python);

/// The tasks of `porHacer` (indexes into plan.tareas) in the order they start: the longest
/// first (by their tables' cases), so that none is left to run alone at the end.
void enOrden(const Plan& plan, std::vector<std::size_t>& porHacer);

}  // namespace comprobar
