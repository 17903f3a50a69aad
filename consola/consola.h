// Console input and output for every program: the only code that touches the standard streams.
// Numbers are read and written by our own code, so Linux and Windows give the same bytes.
//
// Two rules hold for every operation below, so callers need not repeat them:
// - Output that cannot be written ends the program at once with status kEstadoSalidaPerdida,
//   from whichever write or read finds it (a read first flushes the prompt): going on would
//   report success for a dialogue nobody saw.
// - A read that fails (end of input, or bytes that cannot form what is asked) leaves its target
//   exactly as it was, so a target zeroed beforehand holds 0 or an empty text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "formato.h"

namespace consola {

/// Exit status of a program whose standard output could not be written.
inline constexpr int kEstadoSalidaPerdida = 3;

/* escritura */

/// Writes `formato` (conversions %d %i %s %.0f %.1f %.2f %%, checked against the arguments when
/// compiling) filled with `argumentos`; adds no line end.
template <typename... Args>
void escribir(Formato<std::type_identity_t<Args>...> formato, const Args&... argumentos) {
    const detalle::Argumento lista[] = {detalle::argumento(argumentos)..., detalle::Argumento{}};
    detalle::escribirFormato(formato.texto, std::span(lista, sizeof...(Args)));
}

/// Writes `texto`, then one line end.
void escribirLinea(std::string_view texto);

/// Writes one line end.
void escribirFinDeLinea();

/// Writes `texto` to standard error at once, for a tool whose standard output carries data.
void escribirError(std::string_view texto);

/* lectura: each read first flushes standard output, so the prompt is out before the wait. At a
   terminal (a Windows console too) the bytes read are UTF-8, and what was typed and not read is
   dropped when the program ends, so the shell never runs it; from a pipe or a file, bytes are
   read as they are and the unread rest is left. */

/// Skips white space and reads an optionally signed decimal. Returns 1 when stored, 0 when what
/// follows is not a number (a lone sign is used up, the offending byte stays unread), -1 when
/// input ended first. Values outside the 32-bit range are stored as the nearest end of it.
int leerEntero(std::int32_t& destino);

/// Skips white space and reads a decimal or hexadecimal real, or inf, infinity or nan in any
/// letter case, rounded once to single precision. Results and bytes used as leerEntero.
int leerReal(float& destino);

/// Skips white space and stores the next run of non-blank bytes, at most destino.size() - 1 of
/// them and a terminator; the rest of a longer word is used up and dropped. Returns the number
/// of bytes stored, or nothing when input ended before a word.
std::optional<std::size_t> leerPalabra(std::span<char> destino);

/// Stores the very next byte, white space included. Returns 1, or -1 at end of input.
int leerCaracter(char& destino);

/// Reads like fgets: at most destino.size() - 1 bytes, up to and including a line end, then a
/// terminator. Returns the number of bytes stored, or nothing when input ended before any byte.
std::optional<std::size_t> leerLinea(std::span<char> destino);

/* fin */

/// Hands what has been written so far to the system now, for a tool whose output comes bit by
/// bit between long waits that are not reads.
void vaciarSalida();

/// Flushes standard output. Returns `estado` when all output was written, else
/// kEstadoSalidaPerdida; `main` returns what this returns.
int terminar(int estado);

}  // namespace consola
