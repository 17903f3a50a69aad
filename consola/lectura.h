// The readers behind consola's read operations, over any C stream, so tests can feed them the
// same bytes as the C library's own scanf. End of input is sticky: once seen, every read ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>

namespace consola::lectura {

/// As consola::leerEntero, reading from `f`.
int entero(std::FILE* f, std::int32_t& destino);

/// As consola::leerReal, reading from `f`.
int real(std::FILE* f, float& destino);

/// As consola::leerPalabra, reading from `f`; `destino` must hold at least one byte.
std::optional<std::size_t> palabra(std::FILE* f, std::span<char> destino);

/// As consola::leerCaracter, reading from `f`.
int caracter(std::FILE* f, char& destino);

/// As consola::leerLinea, reading from `f`; `destino` must hold at least one byte.
std::optional<std::size_t> linea(std::FILE* f, std::span<char> destino);

}  // namespace consola::lectura
