// --grabar: a case file recorded from a reference program.
#include <filesystem>
#include <optional>
#include <string>

#include "casos/carpeta.h"
#include "casos/casos.h"
#include "casos/reglas.h"
#include "consola.h"
#include "corrida/tecleo.h"
#include "juicio/juicio.h"
#include "modos/interprete.h"
#include "modos/modos.h"
#include "sistema.h"
#include "sistema/orden.h"
#include "sistema/rutas.h"
#include "sistema/senales.h"
#include "sistema/ubicar.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// One case recorded: `archivo` typed to the reference program as a case's input is, and what
// it showed and how it ended, in Linux's form. Nothing, and `problema` said, when it could not
// be run or did not end well.
std::optional<Caso> grabarCaso(const std::string& ejecutable, const std::string& archivo,
                               const Opciones& o, std::string& problema) {
    Caso caso;
    caso.nombre = enUtf8(ruta(archivo).stem());
    if (cimientos::leerArchivo(archivo, std::size_t{1} << 20, caso.entrada) !=
        cimientos::Lectura::bien) {
        problema = "no se pudo leer «" + visible(archivo) + "», o pasa de 1 MiB";
        return std::nullopt;
    }
    const auto carpeta = carpetaNueva(problema);
    Orden orden{argumentosDe(ejecutable, o.orden), {}, {}};
    if (!carpeta || !preparar(caso, *carpeta, orden, problema)) {
        if (carpeta) {
            borrar(*carpeta);
        }
        return std::nullopt;
    }
    const auto corrida =
        ejecutar(orden, esperado(caso, {}, kEsteSistema).lineas, o.tiempo, {}, problema);
    borrar(*carpeta);
    if (!corrida) {
        return std::nullopt;
    }
    const Resultado r = comoSeVe(*corrida);
    if (r.fin != Resultado::Fin::normal || !r.error.empty()) {
        problema = "con «" + visible(archivo) + "», el programa de referencia " +
                   (r.error.empty() ? "no terminó bien" : "escribió en la salida de error") +
                   "; no se graba";
        return std::nullopt;
    }
    // Tables are written as on Linux; the Windows rules are made from them.
    caso.salida = reemplazar(reemplazar(r.salida, "\r\n", "\n"), "-nan(ind)", "-nan");
    caso.estado = static_cast<int>(r.codigo & 0xFFU);
    return caso;
}

}  // namespace

int grabarCasos(const Opciones& o) {
    std::string problema;
    const auto ejecutable = ubicar(o.orden[0], problema);
    if (!ejecutable) {
        return usoIncorrecto(problema);
    }
    const auto carpeta = ruta(o.casos.value_or("."));
    const std::string nombre = o.programa + ".json";
    const auto archivo = carpeta / ruta(nombre);
    std::error_code e;
    if (std::filesystem::exists(std::filesystem::symlink_status(archivo, e))) {
        return usoIncorrecto("ya existe «" + visible(enUtf8(archivo)) +
                             "»: bórralo o graba en otra carpeta (--casos CARPETA)");
    }
    Tabla t{o.programa, "casos grabados con " + enUtf8(ruta(o.orden[0]).filename()), {}, {}, {},
            {}};
    for (const auto& entrada : o.entradas) {
        auto caso = grabarCaso(*ejecutable, entrada, o, problema);
        if (!caso) {
            terminarSiInterrumpido();
            return usoIncorrecto(problema);
        }
        t.casos.push_back(std::move(*caso));
    }
    if (!escribirDentro(carpeta, nombre, enJson(t), problema)) {
        return usoIncorrecto(problema);
    }
    // Read back as comprobar will read it: what it would refuse is said now, and not kept.
    if (!leerTabla(archivo, problema)) {
        std::filesystem::remove(archivo, e);
        return usoIncorrecto(problema);
    }
    escribir("Escrito " + visible(enUtf8(archivo)) + ": " + std::to_string(t.casos.size()) +
             (t.casos.size() == 1 ? " caso" : " casos") + ". Pruébalo con: comprobar --casos " +
             visible(enUtf8(carpeta)) + " " + visible(o.programa) + " EJECUTABLE\n");
    return consola::terminar(0);
}

}  // namespace comprobar
