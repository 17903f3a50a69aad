// Reads integers and reals from the fuzzer's bytes, ours beside fscanf's on the same bytes: the
// same results, stored bits, bytes used and bytes left.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "comun.h"
#include "flujo.h"
#include "referencia.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    if (largo == 0) {
        return 0;
    }
    // The first byte is the plan: bit i says whether read i is a real or an integer.
    const unsigned plan = datos[0];
    const std::string_view entrada = fuzz::bytes(datos + 1, largo - 1);
    std::string a;
    std::string b;
    const auto nuestro = prueba::abrir(entrada, a);
    const auto suyo = prueba::abrir(entrada, b);
    for (unsigned i = 0; i < 8; ++i) {
        int resultado = 0;
        if (((plan >> i) & 1U) != 0) {
            const prueba::Real x = prueba::realNuestro(nuestro.get());
            fuzz::exigir(x == prueba::realSuyo(suyo.get()), "real read", entrada);
            resultado = x.first;
        } else {
            const prueba::Entero x = prueba::enteroNuestro(nuestro.get());
            fuzz::exigir(x == prueba::enteroSuyo(suyo.get()), "integer read", entrada);
            resultado = x.first;
        }
        fuzz::exigir(std::ftell(nuestro.get()) == std::ftell(suyo.get()), "bytes used", entrada);
        if (resultado == -1) {
            break;
        }
    }
    fuzz::exigir(prueba::resto(nuestro.get()) == prueba::resto(suyo.get()), "bytes left", entrada);
    return 0;
}
