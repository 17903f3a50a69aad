// calculadora: one operation of two numbers chosen from a banner; the banner is written by main.
#include "consola.h"
#include "dialogo.h"

int main() {
    for (const auto linea : kBanner) {
        consola::escribirLinea(linea);
    }
    consola::escribir(kIndicador);
    resolverOperacion();
    return consola::terminar(0);
}
