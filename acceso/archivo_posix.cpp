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

std::FILE* abrirArchivo(const std::string& ruta) { return std::fopen(ruta.c_str(), "rb"); }

}  // namespace acceso
