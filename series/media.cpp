// media: reads up to two reals, a zero ending them early, and writes their mean with two
// decimals.
#include <array>
#include <cstddef>
#include <cstdint>

#include "consola.h"

namespace {

constexpr std::int32_t kCapacidad = 2;

}  // namespace

// The end of the data is the first zero or the capacity; with no data the result is 0/0, the
// processor's default NaN, whose sign bit is set.
float calcularMedia(const std::array<float, kCapacidad>& datos) {
    float suma = 0.0f;
    std::int32_t cantidad = 0;
    while (cantidad < kCapacidad && datos[static_cast<std::size_t>(cantidad)] != 0.0f) {
        suma = datos[static_cast<std::size_t>(cantidad)] + suma;
        ++cantidad;
    }
    return suma / static_cast<float>(cantidad);
}

int main() {
    // Zeroed, so an entry that cannot be read ends the data like a typed 0.
    std::array<float, kCapacidad> datos{};
    std::int32_t posicion = 0;

    consola::escribir("Ingrese hasta %d datos (ingrese 0 para terminar)\n", kCapacidad);
    while (posicion < kCapacidad) {
        consola::escribir("> ");
        consola::leerReal(datos[static_cast<std::size_t>(posicion)]);
        if (datos[static_cast<std::size_t>(posicion)] == 0.0f) {
            break;
        }
        ++posicion;
    }

    consola::escribir("La media de todos los datos es: %.2f\n",
                      static_cast<double>(calcularMedia(datos)));
    return consola::terminar(0);
}
