// comprobar's command line: one table of options drives the reading and the help.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "juicio/diferencia.h"
#include "opciones/comprobacion.h"
#include "sistema/maquina.h"

namespace comprobar {

/// What --tiempo takes.
inline constexpr std::chrono::milliseconds kTiempoMinimo{1};
inline constexpr std::chrono::milliseconds kTiempoMaximo{86400 * 1000};
/// The memory a class's runs may take unless --memoria says, in MiB, and the most it takes.
inline constexpr std::size_t kMemoriaDeClase = 512;
inline constexpr std::size_t kMemoriaMaxima = std::size_t{1} << 20;
/// The exit status when the command cannot be carried out.
inline constexpr int kEstadoDeUso = 2;
/// The time and memory each compiler of a class's sources has, unless --compilacion says.
inline constexpr std::chrono::milliseconds kTiempoDeCompilacion{30000};
inline constexpr std::size_t kMemoriaDeCompilacion = 1024;
/// Failing cases shown in full unless --todo asks for every one.
inline constexpr std::size_t kDetallesPorOmision = 3;

// The check's own settings are the Comprobacion's; these are the command line's.
struct Opciones : Comprobacion {
    bool ayuda = false;
    bool version = false;
    bool lista = false;
    // The program's language (enLenguaje) is told from the command and the executable unless
    // --lenguaje says; then this holds its word.
    std::optional<std::string> lenguaje;
    std::optional<std::string> casos, caso;
    std::optional<std::string> casosDe;  // the program whose cases are listed
    std::optional<std::string> grabar;   // the program whose cases are recorded
    std::vector<std::string> entradas;   // with --grabar, the input files

    // A class checked at once (--clase): its folder, how many runs at a time (0: one per
    // core), the compilers and Python, and the files the results go to.
    std::optional<std::string> clase;
    std::size_t hilos = 0;
    std::string cc{kCompiladorC}, cxx{kCompiladorCxx}, python{kPython};
    std::optional<std::string> csv, json, junit, html;
    std::chrono::milliseconds compilacion = kTiempoDeCompilacion;
    // Strangers' programs run with the teacher's rights, asked for in so many words.
    bool sinAislamiento = false;
    std::optional<std::string> informes;  // the folder for a page per student
    // The platform's grading worksheet as downloaded, and where it goes filled.
    std::optional<std::string> hoja, hojaLlena;
    std::vector<std::string> alumnos;  // --alumno: only these checked again
    // Marks: the best one, and each program's weight in the total as typed (or a file of them).
    double sobre = 10;
    std::optional<std::string> pesos;
    // What a case failed only in form, or late, is worth (--forma, --tarde).
    Creditos creditos;
};

/// The command line `args` (args[0] is comprobar's own name): options first, then the program's
/// name, the executable and its own arguments. What is wrong, in words, when it cannot be read.
std::variant<Opciones, std::string> leerOpciones(const std::vector<std::string>& args);

/// The help text, its options from the same table, within kColumnas.
std::string ayuda();

/// Says on standard error what is wrong with the command and where its use is told; the exit
/// status for it, kEstadoDeUso.
int usoIncorrecto(std::string_view problema);

}  // namespace comprobar
