// The answer a class's comprobar writes, read as the class mode reads it: any bytes, since the
// program that comprobar checked ran beside it. Whatever they are, the reader gives nothing or
// an answer whose counts are its cases', and which it reads back the same once written.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "clase/protocolo.h"
#include "exigir.h"

namespace {

void exigir(bool cierto, const char* que) { fuzz::exigir(cierto, "answer", que); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    using namespace comprobar;
    const std::string_view texto(reinterpret_cast<const char*>(datos), largo);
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
