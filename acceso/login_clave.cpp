// login_clave [ARCHIVO]: asks for a user name and a password twice and writes the two settings
// lines of that account for login, the password as a salted PBKDF2 hash, to standard output or
// in place of ARCHIVO. Prompts and messages go to standard error.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ajustes.h"
#include "archivo.h"
#include "consola.h"
#include "cripto.h"
#include "hash.h"
#include "terminal.h"
#include "version.h"

namespace {

constexpr std::string_view kUso = "Uso: login_clave [ARCHIVO]";

const std::string kAyuda =
    std::string(kUso) +
    "\n"
    "     login_clave --ayuda\n"
    "     login_clave --version\n"
    "\n"
    "Te pide un nombre de usuario y dos veces una contraseña (que no se ve al teclearla), y\n"
    "escribe la cuenta para login: dos líneas, el usuario y un resumen de la contraseña, nunca\n"
    "la contraseña. Con ARCHIVO las escribe en él (si es un enlace, en el archivo al que lleva)\n"
    "y solo si todo ha ido bien; sin él, en la salida estándar. Por ejemplo, junto a login:\n"
    "  login_clave login.conf\n"
    "\n"
    "El usuario y la contraseña son una palabra, sin blancos ni caracteres de control, de " +
    std::to_string(acceso::kLargoMaximo) +
    " bytes\n"
    "como mucho; la contraseña tiene al menos " +
    std::to_string(acceso::kLargoMinimoClaveNueva) +
    ". Un archivo que ya existe conserva su grupo y sus\n"
    "permisos, sin escritura para el grupo ni para otros; uno nuevo solo lo lee su dueño.\n"
    "No escribe en una carpeta en la que login no leería el archivo.\n"
    "\n"
    "Estado de salida: 0 cuando ha escrito la cuenta, 1 cuando no.\n";

// Room for a line longer than any account allows, so that it can be told apart and refused.
using Linea = std::array<char, 2 * acceso::kCapacidadPalabra>;

enum class Respuesta { bien, falta, larga };

// One answer without its line end into `respuesta`. `larga` when the line does not fit: its
// rest is read and dropped, so it is not taken for the next answer. A hidden answer is read
// with echo off, which its caller has turned off.
Respuesta leerRespuesta(Linea& buffer, bool oculta, std::string_view& respuesta) {
    std::optional<std::size_t> largo = consola::leerLinea(buffer);
    bool larga = false;
    while (largo && *largo + 1 == buffer.size() && buffer[*largo - 1] != '\n') {
        larga = true;
        largo = consola::leerLinea(buffer);
    }
    // The line end typed after a hidden answer was not shown either.
    if (oculta && consola::entradaEsTerminal()) {
        consola::escribirError("\n");
    }
    if (larga) {
        // Longer than any word of an account: the checks say so, whatever it holds.
        respuesta = std::string_view(buffer.data(), buffer.size() - 1);
        return Respuesta::larga;
    }
    if (!largo) {
        return Respuesta::falta;
    }
    std::string_view linea(buffer.data(), *largo);
    if (linea.ends_with('\n')) {
        linea.remove_suffix(1);
    }
    // A CR LF line end, as login takes it.
    if (linea.ends_with('\r')) {
        linea.remove_suffix(1);
    }
    respuesta = linea;
    return Respuesta::bien;
}

int fallar(std::string_view mensaje) {
    consola::escribirError("[!] ERROR: " + std::string(mensaje) + ".\n");
    return consola::terminar(1);
}

int usoIncorrecto(std::string_view problema) {
    consola::escribirError("[!] ERROR: " + std::string(problema) + ".\n" + std::string(kUso) +
                           "\n«login_clave --ayuda» dice cómo se usa.\n");
    return consola::terminar(1);
}

std::string entreComillas(std::string_view texto) { return "\"" + acceso::visible(texto) + "\""; }

// `texto` as one word for a POSIX shell.
std::string paraLaShell(std::string_view texto) {
    std::string r = "'";
    for (const char c : acceso::visible(texto)) {
        r += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return r + "'";
}

int escribir(const std::string& ruta, std::string_view usuario, std::string_view texto) {
    const acceso::Escritura escrita = acceso::escribirArchivoProtegido(ruta, texto);
    const std::string inicio = "No se ha podido escribir " + entreComillas(ruta) + ": ";
    if (!escrita.revision.bien()) {
        std::string mensaje =
            inicio + acceso::textoDeRevision(escrita.revision) + ", y login no lo leería";
        if (escrita.revision.riesgo == acceso::Riesgo::carpetaInsegura) {
            mensaje += ".\nLo arregla: chmod go-w " + paraLaShell(escrita.revision.carpeta);
            consola::escribirError("[!] ERROR: " + mensaje + "\n");
            return consola::terminar(1);
        }
        return fallar(mensaje);
    }
    if (!escrita.problema.empty()) {
        return fallar(inicio + escrita.problema);
    }
    std::string dicho = "[*] Cuenta de " + std::string(usuario) + " escrita en ";
    dicho += escrita.porEnlace ? entreComillas(escrita.destino) + ", adonde lleva el enlace " +
                                     entreComillas(ruta)
                               : entreComillas(ruta);
    consola::escribirError(dicho + ".\n");
    return consola::terminar(0);
}

// The status to end with when the arguments leave nothing to ask: help, or a usage error.
std::optional<int> atenderArgumentos(const std::vector<std::string>& args) {
    if (args.size() > 2) {
        return usoIncorrecto("Sobra el argumento " + entreComillas(args[2]));
    }
    if (args.size() == 2 && (args[1] == "--ayuda" || args[1] == "--help")) {
        consola::escribir("%s", kAyuda);
        return consola::terminar(0);
    }
    if (args.size() == 2 && args[1] == "--version") {
        consola::escribir("%s", cimientos::textoDeVersion("login_clave", VERSION_DE_CONSOLAS));
        return consola::terminar(0);
    }
    if (args.size() == 2 && args[1].starts_with('-')) {
        return usoIncorrecto("No hay ninguna opción " + entreComillas(args[1]) +
                             "; para un archivo de ese nombre, escribe ./" +
                             acceso::visible(args[1]));
    }
    return std::nullopt;
}

// Asks for the user name into `usuario`; the status to end with when it is missing or refused.
std::optional<int> pedirUsuario(Linea& buffer, std::string_view& usuario) {
    consola::escribirError("[+] Nombre de usuario: ");
    if (leerRespuesta(buffer, false, usuario) == Respuesta::falta) {
        return fallar("Falta el nombre de usuario: la entrada se ha acabado");
    }
    if (const auto problema = acceso::problemaDeUsuario(usuario); !problema.empty()) {
        return fallar("El usuario " + std::string(problema));
    }
    return std::nullopt;
}

// Asks twice for the password into `clave`; the status to end with when either answer is
// missing, the password is refused or the two differ.
std::optional<int> pedirClave(Linea& buffer, Linea& bufferRepetida, std::string_view& clave) {
    std::string_view repetida;
    Respuesta leidaClave = Respuesta::falta;
    Respuesta leidaRepetida = Respuesta::falta;
    {
        // The prompts go out at once, on standard error: echo goes off before the first shows
        // and stays off until both answers are read, so nothing typed ahead is ever shown.
        const consola::SinEco sinEco;
        consola::escribirError("[+] Contraseña: ");
        leidaClave = leerRespuesta(buffer, true, clave);
        if (leidaClave != Respuesta::falta) {
            consola::escribirError("[+] Repite la contraseña: ");
            leidaRepetida = leerRespuesta(bufferRepetida, true, repetida);
        }
    }
    if (leidaClave == Respuesta::falta) {
        return fallar("Falta la contraseña: la entrada se ha acabado");
    }
    if (const auto problema = acceso::problemaDeClaveNueva(clave); !problema.empty()) {
        return fallar("La contraseña " + problema);
    }
    if (leidaRepetida == Respuesta::falta) {
        return fallar("Falta la contraseña repetida: la entrada se ha acabado");
    }
    if (leidaRepetida != Respuesta::bien || clave != repetida) {
        return fallar("Las dos contraseñas no coinciden");
    }
    return std::nullopt;
}

// The hash of `clave` with a fresh salt; none when the system could not work it out.
std::optional<acceso::HashClave> resumir(std::string_view clave) {
    acceso::HashClave hash;
    hash.iteraciones = acceso::kIteraciones;
    hash.sal.resize(acceso::kSalMinima);
    const bool calculado = acceso::bytesAlAzar(hash.sal) &&
                           acceso::derivarClave(clave, hash.sal, hash.iteraciones, hash.hash);
    acceso::borrarPila();
    if (!calculado) {
        return std::nullopt;
    }
    return hash;
}

}  // namespace

int main(int argc, char** argv) {
    const auto args = cimientos::argumentos(argc, argv);
    if (const auto estado = atenderArgumentos(args)) {
        return *estado;
    }
    Linea usuario{};
    Linea clave{};
    Linea repetida{};
    // Wiped however the program ends from here on.
    const acceso::BorrarAlSalir borradoClave(clave);
    const acceso::BorrarAlSalir borradoRepetida(repetida);
    std::string_view u;
    if (const auto estado = pedirUsuario(usuario, u)) {
        return *estado;
    }
    std::string_view c;
    if (const auto estado = pedirClave(clave, repetida, c)) {
        return *estado;
    }
    const auto hash = resumir(c);
    if (!hash) {
        return fallar("El sistema no ha podido calcular el resumen de la contraseña");
    }
    const acceso::Ajustes cuenta{std::string(u), acceso::escribirHash(*hash), *hash};
    const std::string texto = acceso::textoDeAjustes(cuenta);
    // Read back as login reads it, so what is written is always accepted.
    if (const auto leidos = acceso::leerAjustes(texto);
        !leidos.problema.empty() || leidos.valor.usuario != cuenta.usuario) {
        return fallar("login no aceptaría la cuenta: " + leidos.problema);
    }
    if (args.size() == 2) {
        return escribir(args[1], u, texto);
    }
    consola::escribir("%s", texto);
    return consola::terminar(0);
}
