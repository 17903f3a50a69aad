/*
 * Carries a program's dialogue over the standard streams. Output is gathered in one shared buffer,
 * `pendiente`, which is handed to the platform when full, before each read and at the end; the
 * reads then leave the parsing to lectura. A program must finish through terminar, or flush with
 * vaciarSalida, or its last gathered text is not written. The buffer has no lock, so calls must
 * come from one thread at a time.
 */
#include "consola.h"

#include <cstdlib>
#include <cstring>

#include "escritura.h"
#include "lectura.h"
#include "plataforma.h"
#include "terminal.h"

namespace consola {

namespace {

using plataforma::Canal;

// Output that cannot be written ends the program: going on would report success for a
// dialogue nobody saw.
void entregarAlSistema(const char* datos, std::size_t largo) {
    if (!plataforma::escribir(Canal::salida, {datos, largo})) {
        std::exit(kEstadoSalidaPerdida);
    }
}

// The pieces of a dialogue are gathered here and handed over in one call before each read and
// at the end, instead of one library call per piece.
struct Pendiente {
    char datos[4096];
    std::size_t usado;
};
Pendiente pendiente{};

void entregar() {
    entregarAlSistema(pendiente.datos, pendiente.usado);
    pendiente.usado = 0;
}

void volcar() {
    entregar();
    if (!plataforma::vaciar(Canal::salida, false)) {
        std::exit(kEstadoSalidaPerdida);
    }
}

lectura::Fuente& entrada() {
    // The comma runs descartarAlTerminar before the source is first obtained, and the static makes
    // both happen once, at the first read. A program that reads nothing does neither.
    static lectura::Fuente& fuente = (descartarAlTerminar(), plataforma::entrada());
    return fuente;
}

void poner(std::string_view texto) {
    if (texto.empty()) {
        return;
    }
    // What was gathered goes out first, so the order holds. With 4000 bytes used, a text of 200
    // does not fit in the 96 left: the buffer is emptied and the text starts it anew. One larger
    // than the whole buffer goes straight out.
    if (texto.size() > sizeof pendiente.datos - pendiente.usado) {
        entregar();
        if (texto.size() > sizeof pendiente.datos) {
            entregarAlSistema(texto.data(), texto.size());
            return;
        }
    }
    std::memcpy(pendiente.datos + pendiente.usado, texto.data(), texto.size());
    pendiente.usado += texto.size();
}

}  // namespace

namespace detalle {

bool formatoNoCoincide(const char* /*motivo*/) { return false; }

void escribirFormato(std::string_view formato, std::span<const Argumento> argumentos) {
    std::size_t siguiente = 0;
    while (!formato.empty()) {
        const Pieza p = pieza(formato);
        formato.remove_prefix(p.largo);
        if (p.tipo != Pieza::Tipo::conversion) {
            poner(p.texto);
            continue;
        }
        // Only conversions use up an argument. The index is not checked here: it relies on the
        // format having been matched to its arguments when compiling.
        const Argumento& a = argumentos[siguiente++];
        switch (a.clase) {
            case Clase::entero: {
                // A local array is enough, because poner has copied or written the text by the
                // time it returns.
                char texto[escritura::kLargoEntero];
                poner(escritura::entero(a.entero, texto));
                break;
            }
            case Clase::texto:
                poner(a.texto);
                break;
            case Clase::real: {
                char texto[escritura::kLargoReal];
                poner(escritura::real(a.real, p.decimales, texto));
                break;
            }
        }
    }
}

}  // namespace detalle

void escribirLinea(std::string_view texto) {
    poner(texto);
    poner("\n");
}

void escribirFinDeLinea() { poner("\n"); }

// Bypasses `pendiente`, so this text can appear before output written earlier; call vaciarSalida
// first where the order matters.
void escribirError(std::string_view texto) {
    // Nothing useful is left to do when standard error itself cannot be written.
    static_cast<void>(plataforma::escribir(Canal::error, texto));
    static_cast<void>(plataforma::vaciar(Canal::error, false));
}

int leerEntero(std::int32_t& destino) {
    volcar();
    return lectura::entero(entrada(), destino);
}

int leerReal(float& destino) {
    volcar();
    return lectura::real(entrada(), destino);
}

std::optional<std::size_t> leerPalabra(std::span<char> destino) {
    volcar();
    return lectura::palabra(entrada(), destino);
}

int leerCaracter(char& destino) {
    volcar();
    return lectura::caracter(entrada(), destino);
}

std::optional<std::size_t> leerLinea(std::span<char> destino) {
    volcar();
    return lectura::linea(entrada(), destino);
}

void vaciarSalida() { volcar(); }

int terminar(int estado) {
    entregar();
    // A failed last flush becomes the returned status, whereas a failure in entregar has already
    // ended the program with that same status.
    return plataforma::vaciar(Canal::salida, true) ? estado : kEstadoSalidaPerdida;
}

}  // namespace consola
