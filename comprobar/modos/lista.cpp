// --lista: the programs there are cases for.
#include <algorithm>
#include <string>
#include <vector>

#include "casos/casos.h"
#include "consola.h"
#include "modos/modos.h"
#include "sistema/rutas.h"
#include "visible/visible.h"

namespace comprobar {

int listar(const Opciones& o) {
    const auto carpeta = carpetaDeCasos(o.casos);
    std::vector<std::string> problemas;
    const auto tablas = leerTablas(carpeta, problemas);
    if (tablas.empty()) {
        // With no table read, the first problem is the answer; without problems, the folder simply
        // had no case files.
        return usoIncorrecto(problemas.empty()
                                 ? "no hay archivos de casos en " + visible(enUtf8(carpeta))
                                 : problemas.front());
    }
    // A refused file is said, and the others listed.
    for (const auto& p : problemas) {
        consola::escribirError("comprobar: " + p + "\n");
    }
    // The longest visible name sets the column for all the lines, so the subtraction below leaves
    // at least two spaces.
    std::size_t ancho = 0;
    for (const auto& t : tablas) {
        ancho = std::max(ancho, visible(t.programa).size());
    }
    for (const auto& t : tablas) {
        const std::string programa = visible(t.programa);
        // With a longest name of 8 bytes, a name of 5 gets 5 spaces and its summary starts after
        // 10.
        escribir(partido(
            programa + std::string(ancho + 2 - programa.size(), ' ') + visible(t.resumen),
            std::string(ancho + 2, ' '), " (" + std::to_string(t.casos.size()) + " casos)"));
    }
    // Refused files do not change this: one table read is enough for 0.
    return consola::terminar(0);
}

}  // namespace comprobar
