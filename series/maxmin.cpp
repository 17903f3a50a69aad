// maxmin: reads whole numbers until something that is not one, echoing each, then writes the
// smallest and the largest of them.
#include <array>
#include <cstddef>
#include <cstdint>

#include "consola.h"

namespace {

constexpr std::int32_t kCapacidad = 100;

}  // namespace

struct MaxMin {
    std::int32_t min;
    std::int32_t max;
};

MaxMin calcularMaxMin(const std::array<std::int32_t, kCapacidad>& numeros, std::int32_t cantidad) {
    MaxMin resultado{numeros[0], numeros[0]};
    for (std::int32_t i = 1; i < cantidad; ++i) {
        const std::int32_t n = numeros[static_cast<std::size_t>(i)];
        if (n < resultado.min) {
            resultado.min = n;
        }
        if (n > resultado.max) {
            resultado.max = n;
        }
    }
    return resultado;
}

int main() {
    // Zeroed, so with no number at all both results show 0.
    std::array<std::int32_t, kCapacidad> numeros{};
    std::int32_t cantidad = 0;

    consola::escribir("Ingrese menos de %d números. Cuándo haya terminado, ingrese un carácter.\n",
                      kCapacidad);
    consola::escribir("> ");
    // A full store ends the reading: the next number stays unread rather than overflow it.
    while (cantidad < kCapacidad) {
        std::int32_t numero = 0;
        if (consola::leerEntero(numero) != 1) {
            break;
        }
        numeros[static_cast<std::size_t>(cantidad)] = numero;
        consola::escribir("Has ingresado: %d\n", numero);
        ++cantidad;
        consola::escribir("> ");
    }

    const MaxMin resultado = calcularMaxMin(numeros, cantidad);
    consola::escribir("Número más chico: %d\n", resultado.min);
    consola::escribir("Número más grande: %d\n", resultado.max);
    return consola::terminar(0);
}
