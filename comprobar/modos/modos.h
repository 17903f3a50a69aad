// What comprobar does, one mode per file over the core: one program checked against its table
// (programa.cpp, also for the class mode, as one of its workers), the programs listed
// (lista.cpp), one table's cases listed (casos_de.cpp), a table recorded (grabar.cpp), a
// program dropped on it (soltado.cpp), the roles it plays for its own processes (ayudante.cpp). The
// class mode itself is the class's (clase/planificador.h). Each says its report and gives its exit
// status.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clase/protocolo.h"
#include "opciones/opciones.h"

namespace comprobar {

/// One of the roles comprobar plays for its own processes, when `args` ask for one (the probe
/// of a run set apart, a console's keyboard, a class's worker): its exit status; else nothing.
std::optional<int> comoAyudante(const std::vector<std::string>& args);

/// comprobar opened without a terminal, where executables have an extension (Windows): with
/// no argument, how to use it; with one naming an executable (a program dropped on it), that
/// program checked against the exercise its name says. Alone at its console, it waits for
/// Enter before it ends. Its exit status; nothing when `args` ask for something else.
std::optional<int> comoSoltado(const std::vector<std::string>& args);

/// The exercise a program's file is named after: its name without folder or extension, in
/// lower case, without the marks of a copy (" (2)", " - copia").
std::string ejercicioDelArchivo(std::string_view ruta);

/// `o.programa` checked with `o.orden`, case by case (the command without a mode's option).
int comprobarPrograma(Opciones o);

/// One student's program checked as the class asks in `p`: the report on standard output, and
/// the answer, once every case has run, on standard error.
int comprobarParaLaClase(const Peticion& p);

/// --lista: each program with a table in `o.casos`, its summary and how many cases it has.
int listar(const Opciones& o);

/// --casos-de: the cases of `o.casosDe`'s table, a line each: its name, then whether its output
/// is a choice, the one system it is for and its tags.
int listarCasos(const Opciones& o);

/// --grabar: a case file from a reference program, one case per input file.
int grabarCasos(const Opciones& o);

/// The folder of case files: `dada` (--casos), or where they are installed beside comprobar.
std::filesystem::path carpetaDeCasos(const std::optional<std::string>& dada);

/// `texto` on standard output, as it is.
void escribir(std::string_view texto);

}  // namespace comprobar
