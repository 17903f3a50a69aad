// Writes the doubles, floats and integers made of the fuzzer's bytes, ours beside snprintf's
// "%.0f", "%.1f", "%.2f" and "%d": the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "comun.h"
#include "escritura.h"
#include "referencia.h"

namespace {

void compararReal(double valor, std::string_view entrada) {
    static constexpr const char* kFormatos[] = {"%.0f", "%.1f", "%.2f"};
    for (int decimales = 0; decimales <= 2; ++decimales) {
        char nuestro[consola::escritura::kLargoReal];
        fuzz::exigir(consola::escritura::real(valor, decimales, nuestro) ==
                         prueba::realEscritoSuyo(valor, decimales),
                     kFormatos[decimales], entrada);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    const std::string_view entrada = fuzz::bytes(datos, largo);
    // Every 8 bytes are a double; every 4 a float, widened as the programs widen theirs, and an
    // integer.
    for (std::size_t i = 0; i + 8 <= largo; i += 8) {
        double d = 0.0;
        std::memcpy(&d, datos + i, sizeof d);
        compararReal(d, entrada.substr(i, 8));
    }
    for (std::size_t i = 0; i + 4 <= largo; i += 4) {
        float f = 0.0f;
        std::memcpy(&f, datos + i, sizeof f);
        compararReal(static_cast<double>(f), entrada.substr(i, 4));
        std::int32_t n = 0;
        std::memcpy(&n, datos + i, sizeof n);
        char nuestro[consola::escritura::kLargoEntero];
        char suyo[16];
        (void)std::snprintf(suyo, sizeof suyo, "%d", n);
        fuzz::exigir(consola::escritura::entero(n, nuestro) == suyo, "%d", entrada.substr(i, 4));
    }
    return 0;
}
