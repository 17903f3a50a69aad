/*
 * Converts between the stored text of a password hash and its binary fields. Reading goes in
 * stages: the text is split, the count is checked, then salt and hash are decoded and measured.
 * The first stage that fails ends the reading with its own message. Writing joins the same fields
 * without checking them, so keeping them within the limits the reader demands is up to the caller.
 */
#include "hash.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base64.h"

namespace acceso {

namespace {

constexpr std::string_view kPrefijo = "$pbkdf2-sha256$i=";

// Splits at the first '$'; false when there is none.
bool cortar(std::string_view& resto, std::string_view& parte) {
    const auto i = resto.find('$');
    if (i == std::string_view::npos) {
        return false;
    }
    parte = resto.substr(0, i);
    resto.remove_prefix(i + 1);
    return true;
}

// The three fields of a stored hash, still as text.
struct Campos {
    // Views into the text given to separar, so they must not outlive it.
    std::string_view iteraciones;
    std::string_view sal;
    std::string_view hash;
};

// The fields of "$pbkdf2-sha256$i=ITERACIONES$SAL$HASH"; none when `texto` is not of that form.
std::optional<Campos> separar(std::string_view texto) {
    if (!texto.starts_with(kPrefijo)) {
        return std::nullopt;
    }
    Campos campos;
    std::string_view resto = texto.substr(kPrefijo.size());
    // The order of the cuts gives the order of the fields: "1000$AAAA$BBBB" after the prefix gives
    // "1000", "AAAA" and "BBBB". Empty fields pass here and are refused by the later checks.
    if (!cortar(resto, campos.iteraciones) || !cortar(resto, campos.sal) ||
        resto.find('$') != std::string_view::npos) {
        return std::nullopt;
    }
    campos.hash = resto;
    return campos;
}

// The iteration count of `cuenta`: decimal, without sign or leading zero, from 1 to
// kIteracionesMaximas.
Leido<std::uint32_t> leerIteraciones(std::string_view cuenta) {
    Leido<std::uint32_t> r;
    // Checked before from_chars, which stops at the first non-digit and would take "12x" as 12. A
    // lone "0" passes, to get its own message below.
    const bool decimal =
        !cuenta.empty() && (cuenta.size() == 1 || cuenta[0] != '0') &&
        std::all_of(cuenta.begin(), cuenta.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!decimal) {
        r.problema = "el número de iteraciones de la clave no es un entero decimal";
        return r;
    }
    std::uint64_t iteraciones = 0;
    // Parsed in 64 bits so that 4294967297 is compared whole instead of wrapping to 1; a count too
    // long even for that sets `ec` and gets the same message.
    if (std::from_chars(cuenta.data(), cuenta.data() + cuenta.size(), iteraciones).ec !=
            std::errc{} ||
        iteraciones > kIteracionesMaximas) {
        r.problema =
            "el número de iteraciones de la clave pasa de " + std::to_string(kIteracionesMaximas);
        return r;
    }
    if (iteraciones == 0) {
        r.problema = "el número de iteraciones de la clave es 0";
        return r;
    }
    r.valor = static_cast<std::uint32_t>(iteraciones);
    return r;
}

using Bytes = std::optional<std::vector<unsigned char>>;

// What is wrong with the decoded salt and hash; empty when both will do.
std::string problemaDeBytes(const Bytes& sal, const Bytes& hash) {
    if (!sal || !hash) {
        return "la sal o el hash de la clave no están en base64 sin relleno";
    }
    if (sal->size() < kSalMinima) {
        return "la sal de la clave tiene menos de " + std::to_string(kSalMinima) + " bytes";
    }
    // An exact match, because leerHash copies these bytes into a fixed array of kLargoHash.
    if (hash->size() != kLargoHash) {
        return "el hash de la clave no tiene " + std::to_string(kLargoHash) + " bytes";
    }
    return {};
}

// No hash, for `problema`.
Leido<HashClave> fallo(std::string problema) {
    Leido<HashClave> r;
    r.problema = std::move(problema);
    return r;
}

}  // namespace

Leido<HashClave> leerHash(std::string_view texto) {
    const auto campos = separar(texto);
    if (!campos) {
        return fallo("la clave no es un hash $pbkdf2-sha256$i=ITERACIONES$SAL$HASH");
    }
    const auto iteraciones = leerIteraciones(campos->iteraciones);
    if (!iteraciones.problema.empty()) {
        return fallo(iteraciones.problema);
    }
    const auto sal = decodificarBase64(campos->sal);
    const auto hash = decodificarBase64(campos->hash);
    if (const auto problema = problemaDeBytes(sal, hash); !problema.empty()) {
        return fallo(problema);
    }
    Leido<HashClave> r;
    r.valor.iteraciones = iteraciones.valor;
    r.valor.sal = *sal;
    std::copy(hash->begin(), hash->end(), r.valor.hash.begin());
    return r;
}

std::string escribirHash(const HashClave& hash) {
    // The largest 32-bit count, 4294967295, has 10 digits, so to_chars has room. It writes no
    // terminator, hence the string built up to `fin`.
    char cuenta[12];
    const auto fin = std::to_chars(cuenta, cuenta + sizeof cuenta, hash.iteraciones).ptr;
    return std::string(kPrefijo) + std::string(cuenta, fin) + "$" + codificarBase64(hash.sal) +
           "$" + codificarBase64(hash.hash);
}

}  // namespace acceso
