// numero_letras: reads a whole number from 1 to 10 and writes its Spanish name, or a refusal
// for any other value.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "consola.h"

namespace {

constexpr std::array<std::string_view, 10> kNombres = {
    "uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve", "diez",
};

}  // namespace

void whichNum(std::int32_t numero) {
    if (numero < 1 || numero > 10) {
        consola::escribir("el número ingresado no es válido");
        return;
    }
    consola::escribir("%s", kNombres[static_cast<std::size_t>(numero - 1)]);
}

int main() {
    std::int32_t numero = 0;  // what a failed read leaves: refused like any number out of range
    consola::escribir("Ingrese un número entre 1 y 10\n> ");
    consola::leerEntero(numero);
    whichNum(numero);
    consola::escribirFinDeLinea();
    return consola::terminar(0);
}
