// Judging one run against what its case expects.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "casos/reglas.h"
#include "juicio/diferencia.h"
#include "sistema/orden.h"

namespace comprobar {

/// A way a run differs from its case.
enum class Falta {
    salida,        // the output is not the expected one (nor of the expected shape)
    tiempo,        // it did not end within the limit
    trasElFin,     // it kept waiting for input after all of it was typed and ended
    sinCallar,     // it kept writing after its input ended, past all that could match
    senal,         // it ended by a signal (Linux)
    excepcion,     // it ended by an exception (Windows)
    estado,        // it ended with another exit status
    salidaError,   // it wrote on standard error
    pregunta,      // it waited for a line before showing its prompt, or all of it
    masEntrada,    // it waited past the last line, answering only at the end of input
    sinRespuesta,  // after the last line it asked one more question, which the input ends before
};

struct Juicio {
    // Every way the run differs from the case, in the order they are told; none when it passed.
    std::vector<Falta> faltas;
    // The output passed on its shape alone: the wording of its last line is the program's own.
    bool enForma = false;
    // The output differs where only its shape is fixed: told with the shape asked for.
    std::optional<Forma> forma;
    // The input line the program waited for before it had shown its prompt.
    std::optional<std::size_t> sinPregunta;
    // What of that prompt it showed only after the wait, when some of it was shown before.
    std::optional<std::string> tarde;
    // The prompt's ending it was to show when it showed it without its last blanks: in time,
    // only not whole ("> " written as ">").
    std::optional<std::string> sinBlanco;
    // How the output differs from the expected one nearest to it, when it does.
    Escritura escritura;
    // What kind of fault the case has, from all of the above: its credit in a class.
    Diferencia diferencia = Diferencia::ninguna;

    bool paso() const { return faltas.empty(); }
    bool tiene(Falta f) const;
};

/// `r` as a person at the terminal saw it: what the program wrote on standard error just
/// before it waited for input is put in its output at that point. Python's input() shows its
/// prompt there when it runs at a terminal; a program judged with its prompts missing is judged
/// again this way. Unchanged where the waits are not known.
Resultado comoSeVe(const Resultado& r);

/// True when the run ended badly, whatever the case leaves to the implementer: by a signal, an
/// exception or the time limit, or with text on standard error, whatever its status (an
/// interpreter's uncaught error, a shell's "division by 0"). What an interpreter shows there as
/// a prompt is not such text once comoSeVe has moved it. `estado` is the case's status.
bool terminoMal(const Resultado& r, int estado);

/// Of the outputs `e` takes as right, the one nearest in length to `salida`: what a difference
/// is told against.
const std::string& laMasCercana(const Esperado& e, const std::string& salida);

/// How the run `r` of a case expecting `esperado` and `estado` did. `exacto`: the output must
/// be the expected bytes even where only its shape is fixed.
Juicio juzgar(const Esperado& esperado, int estado, const Resultado& r, bool exacto);

/// The run judged as the person at the terminal saw it where that explains what was wrong
/// (comoSeVe): when that view passes, when it shows the prompts the plain one missed, or when
/// the output differed and all of standard error was written just before waits. Otherwise
/// `r` as it is.
std::pair<Resultado, Juicio> juzgarComoSeVe(const Esperado& esperado, int estado, Resultado r,
                                            bool exacto);

/// What the memory limit of `mib` MiB (0: none) had to do with how `r` ended, in words; "" when
/// nothing. Certain when the program said an allocation failed (Python's MemoryError, C++'s
/// std::bad_alloc); a hint when it crashed as a program does whose allocation gave it nothing.
std::string porLaMemoria(const Resultado& r, std::size_t mib);

/// What the DLLs `faltan` (imported, and found neither beside the program nor in the system)
/// had to do with how `r` ended, in words; "" unless Windows' loader did not find a DLL.
std::string porLasDlls(const Resultado& r, const std::vector<std::string>& faltan);

/// The faults of `j` in Spanish, joined by "; ", except `sin` (a chosen output's difference).
std::string enPalabras(const Juicio& j, const Resultado& r, int estado,
                       std::chrono::milliseconds limite, std::optional<Falta> sin = {});

}  // namespace comprobar
