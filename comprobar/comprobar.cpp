// comprobar: runs a learner's version of one of the programs on the cases that prove ours, and
// says case by case whether it behaves the same. Here only which mode the command asks for.
#include <string>
#include <variant>

#include "clase/planificador.h"
#include "consola.h"
#include "modos/modos.h"
#include "opciones/opciones.h"
#include "sistema.h"
#include "sistema/senales.h"
#include "version.h"

int main(int argc, char** argv) {
    using namespace comprobar;
    atenderSenales();
    const auto args = cimientos::argumentos(argc, argv);
    if (const auto papel = comoAyudante(args)) {
        return *papel;
    }
    if (const auto soltado = comoSoltado(args)) {
        return *soltado;
    }
    const auto opciones = leerOpciones(args);
    if (const auto* problema = std::get_if<std::string>(&opciones)) {
        return usoIncorrecto(*problema);
    }
    const auto& o = *std::get_if<Opciones>(&opciones);
    if (o.ayuda) {
        escribir(ayuda());
        return consola::terminar(0);
    }
    if (o.version) {
        escribir(cimientos::textoDeVersion("comprobar", VERSION_DE_CONSOLAS));
        return consola::terminar(0);
    }
    if (o.lista) {
        return listar(o);
    }
    if (o.casosDe) {
        return listarCasos(o);
    }
    if (o.grabar) {
        return grabarCasos(o);
    }
    if (o.clase) {
        return comprobarClase(o, carpetaDeCasos(o.casos));
    }
    return comprobarPrograma(o);
}
