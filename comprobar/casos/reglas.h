// What a case expects on the system checked, with the account it is run against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "casos/casos.h"

namespace comprobar {

/// A case made ready to run: its texts for the system, placeholders filled in.
struct Esperado {
    std::vector<std::string> lineas;  // the input, one line (with its line end) each
    std::string salida;
    // The output of a program that hides an answer at a terminal: a line end after each
    // hidden prompt. Either is right.
    std::optional<std::string> salidaOculta;
    // That prompt, as written: asterisks right after it mask the answer, as a program that
    // reads it key by key (getch) shows it.
    std::optional<std::string> preguntaOculta;
    std::optional<Forma> forma;
    bool preguntas = true;  // a prompt comes before each read
    // How the table's prompts end: what was shown at each wait must end so (none: anything).
    std::vector<std::string> finesDePregunta;
    // The case is about the end of input: waiting past its last line is no fault.
    bool finDeEntrada = false;
    // What the case tests besides the exercise (its tags): its input is shaped for that.
    std::vector<std::string> etiquetas;
};

/// `caso` on `sistema`, "{usuario}" and "{clave}" taken from `cuenta` when it names them, else
/// from the case's own account.
Esperado esperado(const Caso& caso, const Pares& cuenta, Sistema sistema);

/// True when `salida` is what `e` expects: as it is, with a line end after each hidden prompt,
/// or either with the asterisks after each hidden prompt left out.
bool comoSeEspera(const Esperado& e, const std::string& salida);

/// The most output, in bytes and in line ends, a run may have written on standard output and
/// still be what a case expects; what is not bounded is SIZE_MAX.
struct SalidaPosible {
    std::size_t bytes = SIZE_MAX;
    std::size_t lineas = SIZE_MAX;

    /// True when `escritos` bytes of output holding `fines` line ends can no longer be what is
    /// expected, however it goes on.
    bool sobrepasada(std::size_t escritos, std::size_t fines) const {
        return escritos > bytes || fines > lineas;
    }
};

/// What exceeds what a case expects by more than this, in bytes or in line ends, cannot be the
/// expected output however it is read; the margin keeps enough beyond it to show.
inline constexpr std::size_t kBytesDeMas = std::size_t{64} << 10;
inline constexpr std::size_t kLineasDeMas = 1024;

/// The bound on what `e` accepts, plus the margins: in line ends always (no reading of an output
/// drops one; what comoSeVe moves from standard error only adds), in bytes unless the
/// asterisks of a hidden answer may be left out or, not `exacto`, a shape's line is the
/// program's own.
SalidaPosible salidaPosible(const Esperado& e, bool exacto);

/// `texto` with every `viejo` in it made `nuevo`.
std::string reemplazar(std::string texto, std::string_view viejo, std::string_view nuevo);

/// True when `linea` holds nothing but blanks and its line end.
bool enBlanco(std::string_view linea);

}  // namespace comprobar
