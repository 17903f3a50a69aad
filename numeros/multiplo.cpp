// multiplo: reads two whole numbers and says whether the first is a multiple of the second.
// The test looks only at whether the remainder of the truncated division is zero.
#include <cstdint>

#include "consola.h"

std::int32_t EsMultiplo(std::int32_t primero, std::int32_t segundo) {
    // Only 0 is a multiple of 0 (0 = 0 × k); dividing by 0 is not an answer.
    if (segundo == 0) {
        return primero == 0 ? 1 : 0;
    }
    // Every number is a multiple of -1; dividing -2^31 by it would overflow.
    if (segundo == -1) {
        return 1;
    }
    return primero % segundo == 0 ? 1 : 0;
}

int main() {
    std::int32_t primero = 0;
    std::int32_t segundo = 0;
    consola::escribir("Inserte un número\n> ");
    consola::leerEntero(primero);
    consola::escribir("Inserte otro número\n> ");
    consola::leerEntero(segundo);
    if (EsMultiplo(primero, segundo) == 1) {
        consola::escribir("%d es múltiplo de %d", primero, segundo);
    } else {
        consola::escribir("%d NO es múltiplo de %d", primero, segundo);
    }
    consola::escribirFinDeLinea();
    return consola::terminar(0);
}
