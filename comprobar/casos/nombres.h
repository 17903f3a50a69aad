// Which names a file can have on every system comprobar runs on: what Windows refuses or reads
// otherwise, since Linux takes any name without a slash. Case tables are refused for such a
// name, and the files comprobar names itself are made one.
#pragma once

#include <string>
#include <string_view>

namespace comprobar {

/// True when Windows refuses `c` in a file's name or reads it otherwise: a control character,
/// a slash or backslash (a folder), a colon (a drive or a stream), * ? " < > |.
bool caracterAjeno(char c);

/// True when `nombre` ends with a dot or a blank, which Windows drops ("a." would be "a").
bool finalAjeno(std::string_view nombre);

/// True when `nombre` names a device on Windows whatever its extension: CON, PRN, AUX, NUL,
/// COM1 to COM9 or LPT1 to LPT9 in any case, before its first dot and the blanks before that
/// ("Nul", "aux.txt", "con .c").
bool esDispositivo(std::string_view nombre);

/// `nombre` as a name a file can have on every system: each character refused "_", final dots
/// and blanks dropped, and "_" in front of a name left empty, starting with a dot (hidden) or
/// naming a device.
std::string nombreParaTodos(std::string_view nombre);

}  // namespace comprobar
