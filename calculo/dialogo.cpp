#include "dialogo.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "consola.h"
#include "operaciones.h"

namespace {

// Drops the fraction; NaN, infinities and values whose integer part does not fit give -2^31,
// as the x86 conversion instruction does, without the undefined conversion.
std::int32_t truncar(float v) {
    constexpr float kLimite = 2147483648.0f;  // 2^31
    if (std::isnan(v) || v >= kLimite || v < -kLimite) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(v);
}

}  // namespace

void resolverOperacion() {
    char operador = '\0';  // what a failed read leaves: no operator, which is refused
    float primero = 0.0f;
    float segundo = 0.0f;
    consola::leerCaracter(operador);
    consola::escribir("Ingrese un número\n> ");
    consola::leerReal(primero);
    consola::escribir("Ingrese otro número\n> ");
    consola::leerReal(segundo);
    consola::escribirFinDeLinea();

    switch (operador) {
        case '+':
            consola::escribir("La suma de %.0f y %.0f es: %.0f\n", primero, segundo,
                              sumarNumeros(truncar(primero), truncar(segundo)));
            break;
        case '-':
            consola::escribir("La diferencia de %.0f y %.0f es: %.0f\n", primero, segundo,
                              restarNumeros(truncar(primero), truncar(segundo)));
            break;
        case '*':
            consola::escribir("El producto de %.0f y %.0f es: %.0f\n", primero, segundo,
                              multiplicarNumeros(truncar(primero), truncar(segundo)));
            break;
        case '/':
            consola::escribir("%.0f entre %.0f es: %.1f\n", primero, segundo,
                              dividirNumeros(primero, truncar(segundo)));
            break;
        default:
            consola::escribirLinea("[!] Operación no válida.");
            break;
    }
}
