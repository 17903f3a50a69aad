// Debian has no libarchive for MinGW: the Windows build reads no archive, and says so.
#include "clase/comprimidos.h"

namespace comprobar {

Descomprimido descomprimir(const std::filesystem::path&, const std::filesystem::path&, Cupo&) {
    return {false,
            {"no se lee: esta versión de comprobar para Windows no abre archivos comprimidos; "
             "descomprímelo en la carpeta del alumno"}};
}

}  // namespace comprobar
