// cuadrado_directo: reads a whole number and writes its square; here square writes the result
// line itself.
#include <cstdint>

#include "consola.h"

void square(std::int32_t numero) {
    // The product wraps modulo 2^32: done on unsigned values, converting back is modular.
    const auto n = static_cast<std::uint32_t>(numero);
    consola::escribir("\nEl cuadrado de %d es %d\n", numero, static_cast<std::int32_t>(n * n));
}

int main() {
    std::int32_t numero = 0;
    consola::escribir("Inserte un número: ");
    consola::leerEntero(numero);
    square(numero);
    return consola::terminar(0);
}
