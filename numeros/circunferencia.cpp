// circunferencia: reads the radius of a circle and writes its area and perimeter with two
// decimals, worked out in double precision and kept in single precision.
#include <limits>

#include "consola.h"

struct Medidas {
    float area;
    float perimetro;
};

namespace {

// Rounds to single precision as IEEE does: from the midpoint between the largest float and
// 2^128 on, the result is infinite. Spelled out so no conversion leaves the float range.
float aSimple(double valor) {
    constexpr double kInfinito = 0x1.ffffffp127;
    if (valor >= kInfinito) {
        return std::numeric_limits<float>::infinity();
    }
    if (valor <= -kInfinito) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(valor);
}

}  // namespace

Medidas AreaPerimetro(float radio) {
    constexpr double kPi = 3.1416;
    constexpr double kDosPi = 6.2832;
    const double r = radio;
    return Medidas{aSimple(kPi * r * r), aSimple(kDosPi * r)};
}

int main() {
    float radio = 0.0f;
    consola::escribirLinea("Ingrese el radio de su circunferencia.");
    consola::escribir("> ");
    consola::leerReal(radio);
    const Medidas medidas = AreaPerimetro(radio);
    consola::escribir("El área es: %.2f\n", medidas.area);
    consola::escribir("El perímetro es: %.2f\n", medidas.perimetro);
    return consola::terminar(0);
}
