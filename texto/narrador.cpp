// narrador: asks for a first name, a surname and a place, one word each, and writes a made-up
// life story chosen by the first letter of the name.
#include <array>
#include <cstddef>
#include <cstdint>

#include "consola.h"

namespace {

using Plantilla = consola::Formato<const char*, const char*, const char*>;

// Slots: T0 and T3 name, surname, place; T1 name, place, name; T2 and T4 place, name, surname.
constexpr std::array<Plantilla, 5> kPlantillas = {
    Plantilla("%s %s ha llevado una vida corriente. Nació en %s y trabajó como actuario para "
              "una multinacional que quizá nunca supo que existía."),
    Plantilla("%s y su perro «Mariposa» recorrían dos veces al día los tres kilómetros del "
              "camino hasta %s. La pequeña figura de %s destacaba en el camino, con «Mariposa» "
              "detrás."),
    Plantilla("Una mañana, en %s, tras un sueño intranquilo, %s %s se despertó convertido en un "
              "monstruoso insecto. "),
    Plantilla("Era un día de abril frío y luminoso, y los relojes daban las trece. %s %s, con la "
              "cabeza gacha contra el viento, se deslizó por las puertas de cristal de %s."),
    Plantilla("Convencido de que la lucha guerrillera podía cambiar el sistema político y "
              "económico de %s, %s %s ingresó a los 17 años en el Movimiento 19 de Abril "
              "(M-19), una guerrilla de ideología bolivariana, socialdemócrata y nacionalista."),
};

constexpr std::size_t kLargoPalabra = 100;

}  // namespace

void narrar(const char* nombre, const char* apellido, const char* lugar) {
    // The first byte as a signed byte: an accented capital (0xC3 …) is negative and gets T4.
    const auto inicial = static_cast<std::int8_t>(static_cast<unsigned char>(nombre[0]));
    const std::int32_t k = (inicial - 'A') / 5;
    switch (k) {
        case 0:
            consola::escribir(kPlantillas[0], nombre, apellido, lugar);
            break;
        case 1:
            consola::escribir(kPlantillas[1], nombre, lugar, nombre);
            break;
        case 2:
            consola::escribir(kPlantillas[2], lugar, nombre, apellido);
            break;
        case 3:
            consola::escribir(kPlantillas[3], nombre, apellido, lugar);
            break;
        default:
            consola::escribir(kPlantillas[4], lugar, nombre, apellido);
            break;
    }
    consola::escribirFinDeLinea();
}

int main() {
    // Zeroed, so a word that cannot be read is an empty word.
    std::array<char, kLargoPalabra> nombre{};
    std::array<char, kLargoPalabra> apellido{};
    std::array<char, kLargoPalabra> lugar{};

    consola::escribirLinea("== VIDAFICTA ==\n");
    consola::escribir("¿Cuál es tu nombre?\n> ");
    consola::leerPalabra(nombre);
    consola::escribir("¿Cuál es tu apellido?\n> ");
    consola::leerPalabra(apellido);
    consola::escribir("Dime un lugar...\n> ");
    consola::leerPalabra(lugar);

    narrar(nombre.data(), apellido.data(), lugar.data());
    return consola::terminar(0);
}
