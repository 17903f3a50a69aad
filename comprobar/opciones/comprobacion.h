// How one program is checked against its table: what the command line tells a check and what
// the class asks of the comprobar it starts for one student's program. Opciones and Peticion
// both carry it, so a setting added here goes from the teacher's options to a class's checks
// with no copy to forget; only the request's words (clase/protocolo.cpp) name each one.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "casos/casos.h"
#include "sistema/maquina.h"

namespace comprobar {

/// Each case's time, unless --tiempo says.
inline constexpr std::chrono::milliseconds kTiempoPorOmision{5000};
/// The processor time each case may take unless --cpu says: ours use a few ms, Python's start
/// about 0.2 s; a program that spins ends by it well before the wall clock's limit.
inline constexpr std::chrono::milliseconds kCpuPorOmision{1000};

struct Comprobacion {
    std::string programa;            // whose table
    std::vector<std::string> orden;  // what runs: the executable and its arguments
    std::chrono::milliseconds tiempo = kTiempoPorOmision;  // each case's limit
    std::chrono::milliseconds cpu = kCpuPorOmision;        // each case's processor time; 0: none
    std::size_t memoria = 0;                               // MiB each run may take; 0 for no limit
    Sistema sistema = kEsteSistema;                        // whose rules the output follows
    Lenguaje enLenguaje = Lenguaje::c;  // the program's language: which tagged cases count
    bool estricto = false;
    std::vector<std::string> sin;               // tags whose cases are set apart
    std::optional<std::string> usuario, clave;  // login's account: both or neither
    bool todo = false;  // every failing case in full, not only the first ones
    // For a comprobar the class starts shut in: each run in namespaces of its own.
    bool aparte = false;

    bool operator==(const Comprobacion&) const = default;
};

}  // namespace comprobar
