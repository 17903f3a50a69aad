#include "archivo.h"

namespace acceso {

Lectura leerArchivo(const std::string& ruta, std::size_t limite, std::string& texto) {
    std::FILE* f = abrirArchivo(ruta);
    if (f == nullptr) {
        return Lectura::ilegible;
    }
    // In pieces, so a settings file of a few lines costs a few lines, whatever the limit.
    texto.clear();
    char trozo[4096];
    std::size_t leidos = 0;
    while (texto.size() <= limite && (leidos = std::fread(trozo, 1, sizeof trozo, f)) > 0) {
        texto.append(trozo, leidos);
    }
    const bool fallo = std::ferror(f) != 0;
    (void)std::fclose(f);  // read-only: nothing is lost if closing fails
    if (fallo) {
        return Lectura::ilegible;
    }
    return texto.size() > limite ? Lectura::grande : Lectura::bien;
}

}  // namespace acceso
