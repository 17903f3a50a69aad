#include "modos/modos.h"

#include "consola.h"
#include "sistema.h"
#include "sistema/rutas.h"

namespace comprobar {

void escribir(std::string_view texto) { consola::escribir("%s", texto); }

std::filesystem::path carpetaDeCasos(const std::optional<std::string>& dada) {
    if (dada) {
        return ruta(*dada);
    }
    // Installed, and in the build tree, the data files are in share/ beside bin/.
    const auto propia = cimientos::carpetaDelPrograma().value_or("");
    return (ruta(propia) / ruta("..") / ruta("share") / ruta("consolas-es") / ruta("casos"))
        .lexically_normal();
}

}  // namespace comprobar
