// The login account held in the settings file: a user name and the stored hash of its password.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "archivo.h"
#include "hash.h"
#include "leido.h"

namespace acceso {

/// Capacity of login's word buffers, terminator included.
inline constexpr std::size_t kCapacidadPalabra = 100;

/// Longest user name or password an account may have. A typed word that fills the buffer may
/// have been cut, so it must never match.
inline constexpr std::size_t kLargoMaximo = kCapacidadPalabra - 2;

struct Ajustes {
    std::string usuario;
    std::string clave;  // the stored hash, see hash.h
    HashClave hash;     // its parts, as the settings reader checked them
};

/// Shortest password login_clave takes for a new account.
inline constexpr std::size_t kLargoMinimoClaveNueva = 8;

/// Why `palabra` cannot be an account's password, or empty when it can: one word of 1 to
/// kLargoMaximo bytes, none of them blank or a control byte (NUL included).
std::string_view problemaDePalabra(std::string_view palabra);

/// Why `usuario` cannot be an account's user name, or empty when it can: a word as
/// problemaDePalabra says, in UTF-8, with no character that visible would escape (so a name
/// shown is the name read). The settings reader and login_clave both use it.
std::string_view problemaDeUsuario(std::string_view usuario);

/// Why `clave` cannot be the password of a new account: as problemaDePalabra (but "está vacía",
/// for a contraseña), and at least kLargoMinimoClaveNueva bytes.
std::string problemaDeClaveNueva(std::string_view clave);

/// `texto` as a message shows it: each byte of a control character (C0, DEL, C1), of an
/// invisible or reordering one (bidirectional controls, U+2028, U+2029, zero-width characters)
/// and each byte that is not well-formed UTF-8 as \xHH, so the message stays one line and the
/// terminal obeys nothing hidden in it.
std::string visible(std::string_view texto);

/// What is wrong with a settings file, in the words of login's error line: "otros usuarios
/// pueden modificar la carpeta del archivo", and so on.
std::string textoDeRevision(const Revision& revision);

/// The settings lines of `ajustes`, as leerAjustes reads them back.
std::string textoDeAjustes(const Ajustes& ajustes);

/// Reads UTF-8 `texto` (an initial byte order mark is skipped): lines `usuario = ...` and
/// `clave = ...` once each, blank lines and lines starting with '#' ignored, LF or CRLF ends.
/// A problem is told with its line number, without quoting the file.
Leido<Ajustes> leerAjustes(std::string_view texto);

/// The account of the settings file (found as rutaAjustes says). Its problem is the one line of
/// output, starting "[!] ERROR: ", that names the file (as visible shows it) and what is wrong
/// with it.
Leido<Ajustes> cargarAjustes();

}  // namespace acceso
