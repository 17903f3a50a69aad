/*
 * Computes sums, differences and products in unsigned arithmetic, then passes through a signed
 * value on the way to float, while division works in float from the start.
 */
#include "operaciones.h"

namespace {

// Wrap-around is done on unsigned values; converting back is modular.
std::uint32_t u(std::int32_t v) { return static_cast<std::uint32_t>(v); }
// The signed step must come first: 0xFFFFFFFF becomes -1, not about 4.29e9.
float real(std::uint32_t v) { return static_cast<float>(static_cast<std::int32_t>(v)); }

}  // namespace

float sumarNumeros(std::int32_t primero, std::int32_t segundo) {
    return real(u(primero) + u(segundo));
}

float restarNumeros(std::int32_t primero, std::int32_t segundo) {
    return real(u(primero) - u(segundo));
}

float multiplicarNumeros(std::int32_t primero, std::int32_t segundo) {
    return real(u(primero) * u(segundo));
}

float dividirNumeros(float primero, std::int32_t segundo) {
    return primero / static_cast<float>(segundo);
}
