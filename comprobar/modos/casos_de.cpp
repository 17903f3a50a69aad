// --casos-de: one table's cases.
#include <algorithm>
#include <string>
#include <string_view>

#include "casos/casos.h"
#include "consola.h"
#include "modos/modos.h"
#include "sistema/maquina.h"
#include "sistema/rutas.h"
#include "visible/visible.h"

namespace comprobar {

int listarCasos(const Opciones& o) {
    std::string problema;
    const auto carpeta = carpetaDeCasos(o.casos);
    const auto tabla = leerTabla(carpeta / ruta(*o.casosDe + ".json"), problema);
    if (!tabla) {
        // An empty `problema` means there is no table for that name; otherwise it already says why
        // the table could not be used.
        return usoIncorrecto(!problema.empty() ? problema
                                               : "no hay casos de «" + visible(*o.casosDe) +
                                                     "» en " + enUtf8(carpeta));
    }
    escribir(visible(tabla->programa) + ": " + visible(tabla->resumen) + " (" +
             std::to_string(tabla->casos.size()) + " casos)\n");
    // Measured on the visible form, the same text the lines below start with, so the padding's
    // unsigned subtraction cannot wrap.
    std::size_t ancho = 0;
    for (const auto& c : tabla->casos) {
        ancho = std::max(ancho, visible(c.nombre).size());
    }
    for (const auto& c : tabla->casos) {
        std::string marcas;
        // A comma goes before each mark but the first; `marcas` left empty tells the case has
        // none, and its line then gets no padding.
        auto marcar = [&](std::string_view m) {
            marcas.append(marcas.empty() ? "" : ", ").append(m);
        };
        if (c.eleccion) {
            marcar("elección");
        }
        if (c.solo) {
            marcar("solo " + std::string(nombreDelSistema(*c.solo)));
        }
        for (const auto& e : c.etiquetas) {
            marcar(visible(e));
        }
        std::string linea = visible(c.nombre);
        if (marcas.empty()) {
            escribir(linea + "\n");
            continue;
        }
        // With a longest name of 9 bytes, a name of 4 gets 7 spaces and its marks start after 11,
        // the width `partido` is also given.
        linea.append(ancho + 2 - linea.size(), ' ').append(marcas);
        escribir(partido(linea, std::string(ancho + 2, ' ')));
    }
    return consola::terminar(0);
}

}  // namespace comprobar
