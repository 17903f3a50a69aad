// comprobar's command line: one table of options drives the reading and the help.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "casos.h"
#include "proceso.h"

namespace comprobar {

/// Each case's time, unless --tiempo says, and what --tiempo takes.
inline constexpr std::chrono::milliseconds kTiempoPorOmision{5000};
inline constexpr std::chrono::milliseconds kTiempoMinimo{1};
inline constexpr std::chrono::milliseconds kTiempoMaximo{86400 * 1000};
/// Failing cases shown in full unless --todo asks for every one.
inline constexpr std::size_t kDetallesPorOmision = 3;

struct Opciones {
    std::chrono::milliseconds tiempo = kTiempoPorOmision;
    bool todo = false;
    bool estricto = false;
    bool ayuda = false;
    bool lista = false;
    // The program is in C: cases testing C's own types and reading count. Guessed from the
    // command unless --lenguaje says.
    bool enC = true;
    std::optional<std::string> lenguaje;
    Sistema sistema = kEsteSistema;  // whose rules the output follows
    std::optional<std::string> usuario, clave, casos, caso;
    std::optional<std::string> casosDe;  // the program whose cases are listed
    std::optional<std::string> grabar;   // the program whose cases are recorded
    std::vector<std::string> sin;        // tags whose cases are set apart
    std::string programa;
    std::vector<std::string> orden;  // the executable and its arguments
};

/// The command line `args` (args[0] is comprobar's own name): options first, then the program's
/// name, the executable and its own arguments. What is wrong, in words, when it cannot be read.
std::variant<Opciones, std::string> leerOpciones(const std::vector<std::string>& args);

/// The help text, its options from the same table, within kColumnas.
std::string ayuda();

}  // namespace comprobar
