// The answer a class's comprobar writes, read as the class mode reads it, as it goes and as it
// keeps it: any bytes, since the program that comprobar checked ran beside it. Whatever they
// are, each reader gives nothing or an answer whose counts are its cases', and which it reads
// back the same once written; an answer as it goes puts back together as one with the same
// cases, or as none.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "clase/avance.h"
#include "clase/partes.h"
#include "clase/protocolo.h"
#include "exigir.h"

namespace {

void exigir(bool cierto, const char* que) { fuzz::exigir(cierto, "answer", que); }

// `texto` as a worker's answer as it goes, given the cases from `desde` on.
void comoVa(std::string_view texto, std::size_t desde) {
    using namespace comprobar;
    const auto a = leerAvance(texto, desde, desde + 64);
    if (!a) {
        return;
    }
    std::string escrito = lineaDeCabecera(a->cabecera);
    for (const auto& c : a->casos) {
        exigir(c.indice >= desde && c.indice < desde + 64, "a case out of its stretch");
        escrito += lineaDeCaso(c);
    }
    escrito += a->terminado ? lineaDeFin() : "";
    const auto otro = leerAvance(escrito, desde, desde + 64);
    exigir(otro.has_value() && otro->casos == a->casos && otro->terminado == a->terminado,
           "an answer as it goes reads back otherwise");
    if (!a->terminado || a->casos.empty()) {
        return;
    }
    const std::size_t fin = a->casos.back().indice + 1;
    const auto u = unir({{*a, {desde, fin}}, {Avance{{}, {}, true}, {0, desde}}}, fin,
                        std::chrono::milliseconds{1000}, false, Sistema::linux);
    exigir(!u || (u->respuesta.bien() <= u->respuesta.contados() &&
                  u->respuesta.casos.size() <= a->casos.size()),
           "answers put together count otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    using namespace comprobar;
    const std::string_view texto(reinterpret_cast<const char*>(datos), largo);
    comoVa(texto, 0);
    comoVa(texto, 1 + largo % 3);
    const auto r = leerRespuesta(largo % 2 == 0 ? 0 : 1, texto);
    if (!r) {
        return 0;
    }
    exigir(r->bien() <= r->contados() && r->contados() <= r->casos.size(), "counts");
    const auto otra = leerRespuesta(0, enTexto(*r));
    exigir(otra.has_value(), "an answer written is refused");
    exigir(*otra == *r, "an answer written reads back otherwise");
    return 0;
}
