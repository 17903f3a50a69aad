#include "archivo.h"

#include <array>

#include "cripto.h"
#include "utf8.h"

namespace acceso {

std::optional<std::string> nombreTemporal(const std::string& ruta) {
    // Both separators: on Linux a backslash is part of a name, and the file made is then in the
    // same folder all the same.
    const auto barra = ruta.find_last_of("/\\");
    std::array<unsigned char, 8> azar{};
    if (!bytesAlAzar(azar)) {
        return std::nullopt;
    }
    std::string nombre = barra == std::string::npos ? "" : ruta.substr(0, barra + 1);
    nombre += ".login_clave-";
    for (const unsigned char b : azar) {
        cimientos::hexadecimal(nombre, b, 2);
    }
    return nombre;
}

}  // namespace acceso
