// calculadora_menu: the calculator whose banner is written by its own routine, menu.
#include "consola.h"
#include "dialogo.h"

void menu() {
    for (const auto linea : kBanner) {
        consola::escribirLinea(linea);
    }
    consola::escribir(kIndicador);
}

int main() {
    menu();
    resolverOperacion();
    return consola::terminar(0);
}
