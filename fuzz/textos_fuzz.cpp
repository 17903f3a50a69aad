// Reads words and lines from the fuzzer's bytes into buffers of every size from 1 to 104, ours
// beside fscanf("%Ns") and fgets on the same bytes: the same buffers, bytes used and bytes left.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "comun.h"
#include "flujo.h"
#include "referencia.h"

namespace {

constexpr std::size_t kMayorCapacidad = 104;
constexpr unsigned kLecturas = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    if (largo == 0) {
        return 0;
    }
    // The first byte is the plan: bit i % 8 says whether read i is a line or a word.
    const unsigned plan = datos[0];
    const std::string_view entrada = fuzz::bytes(datos + 1, largo - 1);
    for (std::size_t capacidad = 1; capacidad <= kMayorCapacidad; ++capacidad) {
        std::string a;
        std::string b;
        const auto nuestro = prueba::abrir(entrada, a);
        const auto suyo = prueba::abrir(entrada, b);
        for (unsigned i = 0; i < kLecturas; ++i) {
            prueba::Texto x;
            if (((plan >> (i % 8)) & 1U) != 0) {
                x = prueba::lineaNuestra(nuestro.get(), capacidad);
                fuzz::exigir(x == prueba::lineaSuya(suyo.get(), capacidad), "line read", entrada);
            } else {
                x = prueba::palabraNuestra(nuestro.get(), capacidad);
                fuzz::exigir(x == prueba::palabraSuya(suyo.get(), capacidad), "word read", entrada);
            }
            fuzz::exigir(std::ftell(nuestro.get()) == std::ftell(suyo.get()), "bytes used",
                         entrada);
            if (x.first == -1) {
                break;
            }
        }
        fuzz::exigir(prueba::resto(nuestro.get()) == prueba::resto(suyo.get()), "bytes left",
                     entrada);
    }
    return 0;
}
