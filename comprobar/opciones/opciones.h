// comprobar's command line: one table of options drives the reading and the help.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "casos/casos.h"
#include "sistema/maquina.h"

namespace comprobar {

/// Each case's time, unless --tiempo says, and what --tiempo takes.
inline constexpr std::chrono::milliseconds kTiempoPorOmision{5000};
inline constexpr std::chrono::milliseconds kTiempoMinimo{1};
inline constexpr std::chrono::milliseconds kTiempoMaximo{86400 * 1000};
/// The processor time each case may take unless --cpu says: ours use a few ms, Python's start
/// about 0.2 s; a program that spins ends by it well before the wall clock's limit.
inline constexpr std::chrono::milliseconds kCpuPorOmision{1000};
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

struct Opciones {
    std::chrono::milliseconds tiempo = kTiempoPorOmision;
    std::chrono::milliseconds cpu = kCpuPorOmision;
    bool todo = false;
    bool estricto = false;
    bool ayuda = false;
    bool lista = false;
    // The program's language, which the tags' cases count in or not. Told from the command
    // and the executable unless --lenguaje says (then `lenguaje` holds its word).
    Lenguaje enLenguaje = Lenguaje::c;
    std::optional<std::string> lenguaje;
    Sistema sistema = kEsteSistema;  // whose rules the output follows
    std::optional<std::string> usuario, clave, casos, caso;
    std::optional<std::string> casosDe;  // the program whose cases are listed
    std::optional<std::string> grabar;   // the program whose cases are recorded
    std::vector<std::string> sin;        // tags whose cases are set apart
    std::string programa;
    std::vector<std::string> orden;     // the executable and its arguments
    std::vector<std::string> entradas;  // with --grabar, the input files
    std::size_t memoria = 0;            // MiB each run may take; 0 for no limit

    // A class checked at once (--clase): its folder, how many runs at a time (0: one per
    // core), the compilers and Python, and the files the results go to.
    std::optional<std::string> clase;
    std::size_t hilos = 0;
    std::string cc{kCompiladorC}, cxx{kCompiladorCxx}, python{kPython};
    std::optional<std::string> csv, json, junit, html;
    std::chrono::milliseconds compilacion = kTiempoDeCompilacion;
    // Strangers' programs run with the teacher's rights, asked for in so many words.
    bool sinAislamiento = false;
    // For the comprobar the class starts shut in: each run in namespaces of its own.
    bool aparte = false;
    std::optional<std::string> informes;  // the folder for a page per student
    std::vector<std::string> alumnos;     // --alumno: only these checked again
    // Marks: the best one, and each program's weight in the total as typed (or a file of them).
    double sobre = 10;
    std::optional<std::string> pesos;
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
