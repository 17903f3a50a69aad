// contador: writes the whole numbers from 1 to 100 on one line, each followed by ", ",
// counting by recursion.
#include <cstdint>

#include "consola.h"

void print(std::int32_t siguiente, std::int32_t ultimo) {
    if (siguiente > ultimo) {
        return;
    }
    consola::escribir("%d, ", siguiente);
    // Stopping at the last number keeps siguiente + 1 from overflowing when ultimo is 2^31 - 1.
    if (siguiente == ultimo) {
        return;
    }
    print(siguiente + 1, ultimo);
}

int main() {
    print(1, 100);
    consola::escribirFinDeLinea();
    return consola::terminar(0);
}
