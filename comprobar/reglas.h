// What a case expects on the system checked, with the account it is run against.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "casos.h"

namespace comprobar {

/// Whose rules a transcript follows: Linux's line feed and "-nan", or Windows' CR LF and
/// "-nan(ind)".
enum class Sistema { linux, windows };

/// A case made ready to run: its texts for the system, placeholders filled in.
struct Esperado {
    std::vector<std::string> lineas;  // the input, one line (with its line end) each
    std::string salida;
    std::optional<Forma> forma;
};

/// `caso` on `sistema`, "{usuario}" and "{clave}" taken from `cuenta` when it names them, else
/// from the case's own account.
Esperado esperado(const Caso& caso, const Pares& cuenta, Sistema sistema);

/// True when `linea` holds nothing but blanks and its line end.
bool enBlanco(std::string_view linea);

}  // namespace comprobar
