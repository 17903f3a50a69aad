#include "hash.h"

#include <algorithm>
#include <charconv>
#include <string>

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

}  // namespace

Leido<HashClave> leerHash(std::string_view texto) {
    Leido<HashClave> r;
    constexpr std::string_view kNoEs =
        "la clave no es un hash $pbkdf2-sha256$i=ITERACIONES$SAL$HASH";
    if (!texto.starts_with(kPrefijo)) {
        r.problema = kNoEs;
        return r;
    }
    std::string_view resto = texto.substr(kPrefijo.size());
    std::string_view cuenta;
    std::string_view sal;
    if (!cortar(resto, cuenta) || !cortar(resto, sal) ||
        resto.find('$') != std::string_view::npos) {
        r.problema = kNoEs;
        return r;
    }
    const bool decimal =
        !cuenta.empty() && (cuenta.size() == 1 || cuenta[0] != '0') &&
        std::all_of(cuenta.begin(), cuenta.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!decimal) {
        r.problema = "el número de iteraciones de la clave no es un entero decimal";
        return r;
    }
    std::uint64_t iteraciones = 0;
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
    const auto bytesSal = decodificarBase64(sal);
    const auto bytesHash = decodificarBase64(resto);
    if (!bytesSal || !bytesHash) {
        r.problema = "la sal o el hash de la clave no están en base64 sin relleno";
        return r;
    }
    if (bytesSal->size() < kSalMinima) {
        r.problema = "la sal de la clave tiene menos de " + std::to_string(kSalMinima) + " bytes";
        return r;
    }
    if (bytesHash->size() != kLargoHash) {
        r.problema = "el hash de la clave no tiene " + std::to_string(kLargoHash) + " bytes";
        return r;
    }
    r.valor.iteraciones = static_cast<std::uint32_t>(iteraciones);
    r.valor.sal = *bytesSal;
    std::copy(bytesHash->begin(), bytesHash->end(), r.valor.hash.begin());
    return r;
}

std::string escribirHash(const HashClave& hash) {
    char cuenta[12];
    const auto fin = std::to_chars(cuenta, cuenta + sizeof cuenta, hash.iteraciones).ptr;
    return std::string(kPrefijo) + std::string(cuenta, fin) + "$" + codificarBase64(hash.sal) +
           "$" + codificarBase64(hash.hash);
}

}  // namespace acceso
