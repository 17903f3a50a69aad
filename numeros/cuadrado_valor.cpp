// cuadrado_valor: reads a whole number and writes its square; square only computes, main
// writes the result line.
#include <cstdint>

#include "consola.h"

std::int32_t square(std::int32_t numero) {
    // The product wraps modulo 2^32: done on unsigned values, converting back is modular.
    const auto n = static_cast<std::uint32_t>(numero);
    return static_cast<std::int32_t>(n * n);
}

int main() {
    std::int32_t numero = 0;
    consola::escribir("Ingrese un número.\n> ");
    consola::leerEntero(numero);
    consola::escribir("\nEl cuadrado de %d es %d.\n", numero, square(numero));
    return consola::terminar(0);
}
