// login_clave [ARCHIVO]: asks for a user name and a password twice and writes the two settings
// lines of that account for login, the password as a salted PBKDF2 hash, to standard output or
// in place of ARCHIVO. Prompts go to standard error.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ajustes.h"
#include "archivo.h"
#include "consola.h"
#include "cripto.h"
#include "hash.h"
#include "terminal.h"

namespace {

// Room for a line longer than any account allows, so that it can be told apart and refused.
using Linea = std::array<char, 2 * acceso::kCapacidadPalabra>;

// One answer without its line end; nothing when input ended or the line does not fit. A hidden
// one is read with echo off, which its caller has turned off.
std::optional<std::string_view> leerRespuesta(Linea& buffer, bool oculta) {
    const std::optional<std::size_t> largo = consola::leerLinea(buffer);
    // The line end typed after a hidden answer was not shown either.
    if (oculta && consola::entradaEsTerminal()) {
        consola::escribirError("\n");
    }
    if (!largo) {
        return std::nullopt;
    }
    std::string_view linea(buffer.data(), *largo);
    if (!linea.ends_with('\n')) {
        return *largo + 1 < buffer.size() ? std::optional(linea) : std::nullopt;
    }
    linea.remove_suffix(1);
    // A CR LF line end, as login takes it.
    if (linea.ends_with('\r')) {
        linea.remove_suffix(1);
    }
    return linea;
}

int fallar(std::string_view mensaje) {
    consola::escribirError("[!] ERROR: " + std::string(mensaje) + ".\n");
    return consola::terminar(1);
}

}  // namespace

int main(int argc, char** argv) {
    const auto args = acceso::argumentos(argc, argv);
    if (args.size() > 2) {
        return fallar("Uso: login_clave [ARCHIVO]");
    }
    Linea usuario{};
    Linea clave{};
    Linea repetida{};
    // Wiped however the program ends from here on.
    const acceso::BorrarAlSalir borradoClave(clave);
    const acceso::BorrarAlSalir borradoRepetida(repetida);
    consola::escribirError("[+] Nombre de usuario: ");
    const auto u = leerRespuesta(usuario, false);
    std::optional<std::string_view> c;
    std::optional<std::string_view> r;
    {
        // The prompts go out at once, on standard error: echo goes off before the first shows
        // and stays off until both answers are read, so nothing typed ahead is ever shown.
        const consola::SinEco sinEco;
        consola::escribirError("[+] Contraseña: ");
        c = leerRespuesta(clave, true);
        consola::escribirError("[+] Repita la contraseña: ");
        r = leerRespuesta(repetida, true);
    }
    if (!u || !c || !r) {
        // The longest answer: the buffer less its terminator and the line end.
        static const std::string kLargo = std::to_string(Linea{}.size() - 2);
        return fallar("falta una respuesta o pasa de una línea de " + kLargo + " bytes");
    }
    if (const auto problema = acceso::problemaDeUsuario(*u); !problema.empty()) {
        return fallar("El usuario " + std::string(problema));
    }
    if (const auto problema = acceso::problemaDeClaveNueva(*c); !problema.empty()) {
        return fallar("La contraseña " + problema);
    }
    if (*c != *r) {
        return fallar("Las dos contraseñas no coinciden");
    }
    acceso::HashClave hash;
    hash.iteraciones = acceso::kIteraciones;
    hash.sal.resize(acceso::kSalMinima);
    const bool calculado = acceso::bytesAlAzar(hash.sal) &&
                           acceso::derivarClave(*c, hash.sal, hash.iteraciones, hash.hash);
    acceso::borrarPila();
    if (!calculado) {
        return fallar("El sistema no ha podido calcular el hash");
    }
    const acceso::Ajustes cuenta{std::string(*u), acceso::escribirHash(hash), hash};
    const std::string texto = acceso::textoDeAjustes(cuenta);
    // Read back as login reads it, so what is written is always accepted.
    if (const auto leidos = acceso::leerAjustes(texto);
        !leidos.problema.empty() || leidos.valor.usuario != cuenta.usuario) {
        return fallar("login no aceptaría la cuenta: " + leidos.problema);
    }
    if (args.size() == 2) {
        if (!acceso::escribirArchivo(args[1], texto)) {
            return fallar("No se ha podido escribir el archivo");
        }
        return consola::terminar(0);
    }
    consola::escribir("%s", texto);
    return consola::terminar(0);
}
