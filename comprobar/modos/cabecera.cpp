/*
 * Builds, as one string, the text that opens a report, and leaves printing it to the caller. The
 * pieces are appended in a fixed order: test account, table and expected system, the caller's
 * warning, what cannot be seen of the waits, and the language notice. Only the table's line is
 * unconditional; each other piece depends on the options, the table or the platform.
 */
#include "modos/cabecera.h"

#include <algorithm>

#include "juicio/recuento.h"
#include "sistema/maquina.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// Said once, first, where the system cannot tell when a program waits for its input.
constexpr std::string_view kSinPausas =
    "Aquí no se ve cuándo espera el programa su entrada: no se juzga si muestra cada pregunta "
    "antes de leer la respuesta.";
// Then what it reads from the keyboard, as it is run.
constexpr std::string_view kSinConsola =
    " Lee de una tubería, sin consola: lo que lea del teclado por su cuenta (msvcrt.getch() en "
    "Python, por ejemplo) no le llega.";
// Begins with a space, as kSinConsola does, because it is joined to kSinPausas to make one
// paragraph.
constexpr std::string_view kEnConsola =
    " Lee el teclado (getch, kbhit): se le da una consola, y su entrada se teclea allí, cada "
    "línea con Intro, el final con Ctrl-Z e Intro.";

// Why some cases do not count for a program in `lenguaje`, said before the first.
std::string_view avisoDeLenguaje(Lenguaje lenguaje) {
    switch (lenguaje) {
        case Lenguaje::c:
            break;
        case Lenguaje::cpp:
            return "Es un programa en C++: no cuentan los casos de lo que lee scanf (cin no lee\n"
                   "0x10, inf ni nan) ni los de lo que escribe la biblioteca de C.\n";
        case Lenguaje::otro:
            return "No es un programa en C: los casos que prueban algo propio de C no cuentan\n"
                   "(--lenguaje c si lo es).\n";
    }
    // Reached by the break for C, whose programs still have library-dependent cases set apart.
    return "Los casos de lo que escribe la biblioteca de C (un NaN, un empate al redondear),\n"
           "que cambia de una a otra, no cuentan.\n";
}

}  // namespace

std::string cabeceraDelInforme(const Opciones& o, const Tabla& tabla, const std::string& aviso,
                               bool consola) {
    std::string r;
    // The first case with an account speaks for the whole table; the iterator is dereferenced only
    // after the check against end().
    const auto conCuenta = std::find_if(tabla.casos.begin(), tabla.casos.end(),
                                        [](const Caso& c) { return !c.cuenta.empty(); });
    if (!o.usuario && conCuenta != tabla.casos.end()) {
        r += partido("Sin --usuario ni --clave, los casos usan nuestra cuenta de prueba: usuario " +
                         visible(valorDe(conCuenta->cuenta, "usuario").value_or("")) +
                         ", contraseña " +
                         visible(valorDe(conCuenta->cuenta, "clave").value_or("")) + ".",
                     "  ");
    }
    r += partido(visible(o.programa) + ": " + visible(tabla.resumen) + "; se espera la salida de " +
                     std::string(nombreDelSistema(o.sistema)),
                 "  ");
    // Appended as given, without partido, so it must arrive with its own line breaks; an empty one
    // adds nothing.
    r += aviso;
    if (!pausasVisibles()) {
        r += partido(std::string(kSinPausas) + std::string(consola ? kEnConsola : kSinConsola), "");
    }
    // Under estricto the language sets no case apart, so the notice would be untrue.
    if (!o.estricto && apartaAlguno(tabla, o.enLenguaje)) {
        r += avisoDeLenguaje(o.enLenguaje);
    }
    return r;
}

}  // namespace comprobar
