// The login account held in the settings file: a user name and the stored hash of its password.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace acceso {

/// Capacity of login's word buffers, terminator included.
inline constexpr std::size_t kCapacidadPalabra = 100;

/// Longest user name or password an account may have. A typed word that fills the buffer may
/// have been cut, so it must never match.
inline constexpr std::size_t kLargoMaximo = kCapacidadPalabra - 2;

struct Ajustes {
    std::string usuario;
    std::string clave;  // the stored hash, see hash.h
};

/// Why `palabra` cannot be an account's user name or password, or empty when it can: one word
/// of 1 to kLargoMaximo bytes, none of them blank or a control byte.
std::string_view problemaDePalabra(std::string_view palabra);

/// The settings in `texto`; `problema` is empty when they are sound, else says what is wrong
/// (with its line number) without quoting the file.
struct AjustesLeidos {
    Ajustes valor;
    std::string problema;
};

/// Reads UTF-8 `texto` (an initial byte order mark is skipped): lines `usuario = ...` and
/// `clave = ...` once each, blank lines and lines starting with '#' ignored, LF or CRLF ends.
AjustesLeidos leerAjustes(std::string_view texto);

/// The account of the settings file (found as rutaAjustes says), or in `error` the one line of
/// output, starting "[!] ERROR: ", that names the file and what is wrong with it.
struct Carga {
    std::optional<Ajustes> ajustes;
    std::string error;
};
Carga cargarAjustes();

}  // namespace acceso
