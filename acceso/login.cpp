// login: three attempts to give the user name and password of the account in the settings;
// status 0 once let in, 1 after three refusals, 2 when the settings are unusable.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ajustes.h"
#include "consola.h"
#include "cripto.h"
#include "hash.h"
#include "terminal.h"

namespace {

// The expected account, from the settings: the user name and the stored hash of the password,
// read once.
std::string username;
acceso::HashClave password;

constexpr int kEstadoConfiguracion = 2;

// The word a read stored, every byte of it; empty when the read stored nothing, so an attempt
// is judged only on what was typed in it.
std::string_view palabra(std::span<const char> buffer, std::optional<std::size_t> largo) {
    return {buffer.data(), largo.value_or(0)};
}

}  // namespace

int Login(std::string_view usuario, std::string_view clave) {
    // A word no account can have never matches, though its hash might: HMAC pads a short key
    // with zeros, so "clave" and "clave\0" hash alike. The hash is worked out all the same, and
    // whatever the user name, so the time taken tells nothing.
    const bool admisible = acceso::problemaDePalabra(clave).empty();
    std::array<unsigned char, acceso::kLargoHash> calculado{};
    const bool claveIgual =
        acceso::derivarClave(clave, password.sal, password.iteraciones, calculado) &&
        acceso::igualesEnTiempoConstante(calculado, password.hash);
    acceso::borrar(calculado);
    const bool usuarioIgual = !usuario.empty() && usuario == username;
    return admisible && usuarioIgual && claveIgual ? 1 : 0;
}

namespace {

// Reads the password with echo off and judges the attempt, the buffer wiped afterwards. Echo
// stays off until the attempt is judged, so what is typed ahead while the hash is worked out
// never shows.
int juzgar(std::string_view usuario, std::span<char> clave) {
    int aceptado = 0;
    {
        const consola::SinEco sinEco;
        const acceso::BorrarAlSalir borrado(clave);
        aceptado = Login(usuario, palabra(clave, consola::leerPalabra(clave)));
    }
    acceso::borrarPila();
    // The line end typed after the password was not shown either.
    if (consola::entradaEsTerminal()) {
        consola::escribirFinDeLinea();
    }
    return aceptado;
}

}  // namespace

int main() {
    auto carga = acceso::cargarAjustes();
    if (!carga.problema.empty()) {
        consola::escribirLinea(carga.problema);
        return consola::terminar(kEstadoConfiguracion);
    }
    username = std::move(carga.valor.usuario);
    password = std::move(carga.valor.hash);

    std::array<char, acceso::kCapacidadPalabra> usuario{};
    std::array<char, acceso::kCapacidadPalabra> clave{};
    consola::escribirLinea("== LOGIN ==\n");
    std::string_view usuarioTecleado;
    std::int32_t intento = 1;
    while (intento <= 3) {
        consola::escribir("[+] Ingrese su nombre de usuario: ");
        usuarioTecleado = palabra(usuario, consola::leerPalabra(usuario));
        consola::escribir("[+] Ingrese su contraseña: ");
        if (juzgar(usuarioTecleado, clave) == 1) {
            consola::escribirLinea("[+] Contraseña correcta.");
            break;
        }
        consola::escribirLinea("\n[!] ERROR: Contraseña incorrecta.");
        consola::escribir("[*] Número de intentos: %i.\n\n", intento);
        ++intento;
    }
    if (intento <= 3) {
        consola::escribir("[*] Bienvenido, %s.\n", usuarioTecleado);
        return consola::terminar(0);
    }
    consola::escribirLinea("[!] ERROR: Ha sobrepasado el número de intentos permitidos.");
    return consola::terminar(1);
}
