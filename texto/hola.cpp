// hola: writes one greeting line and reads nothing.
#include "consola.h"

void saludo() { consola::escribirLinea("Hola, mundo!"); }

int main() {
    saludo();
    return consola::terminar(0);
}
