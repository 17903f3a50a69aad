#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "archivo.h"

namespace acceso {

std::optional<std::string> rutaAjustes() {
    if (const char* ruta = std::getenv("LOGIN_CONFIG"); ruta != nullptr && *ruta != '\0') {
        return std::string(ruta);
    }
    char programa[4096];
    const ssize_t n = readlink("/proc/self/exe", programa, sizeof programa);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof programa) {
        return std::nullopt;
    }
    std::string ruta(programa, static_cast<std::size_t>(n));
    const auto barra = ruta.rfind('/');
    ruta.erase(barra == std::string::npos ? 0 : barra + 1);
    return ruta + "login.conf";
}

Lectura leerArchivo(const std::string& ruta, std::size_t limite, std::string& texto) {
    std::FILE* f = std::fopen(ruta.c_str(), "rb");
    if (f == nullptr) {
        return Lectura::ilegible;
    }
    texto.assign(limite + 1, '\0');
    const std::size_t leidos = std::fread(texto.data(), 1, texto.size(), f);
    const bool fallo = std::ferror(f) != 0;
    (void)std::fclose(f);  // read-only: nothing is lost if closing fails
    texto.resize(leidos);
    if (fallo) {
        return Lectura::ilegible;
    }
    return leidos > limite ? Lectura::grande : Lectura::bien;
}

}  // namespace acceso
