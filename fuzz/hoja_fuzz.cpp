// A grading worksheet, read as --hoja reads it: any bytes, since a teacher may give any file.
// Whatever they are, the reader refuses them or takes them, and then the worksheet filled for a
// class of one reads back as the same rows, every cell but the filled ones as it was.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "clase/hoja.h"
#include "exigir.h"

namespace {

void exigir(bool cierto, const char* que) { fuzz::exigir(cierto, "worksheet", que); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    using namespace comprobar;
    const std::string_view texto(reinterpret_cast<const char*>(datos), largo);
    std::string problema;
    const auto h = leerHoja(texto, "h.csv", problema);
    exigir(h.has_value() == problema.empty(), "a refusal without its reason, or the reverse");
    if (!h) {
        return 0;
    }
    const auto maxima = maximaDeHoja(*h);
    exigir(!maxima || (std::isfinite(*maxima) && *maxima >= 0), "a maximum that is no mark");
    Clase c;
    c.programas = {"hola"};
    Entrega e;
    e.estado = Entrega::Estado::comprobada;
    e.bien = 1;
    e.contados = 2;
    c.alumnos.push_back({"Ana", {e}, "12345"});
    std::vector<std::string> sinFila;
    const std::string llena = llenarHoja(*h, c, "2027-01-02T03:04:05+00:00", sinFila);
    const auto otra = leerHoja(llena, "llena.csv", problema);
    exigir(otra.has_value(), "a filled worksheet is refused");
    exigir(otra->filas.size() == h->filas.size(), "a filled worksheet has other rows");
    exigir(sinFila.size() <= 1, "a student said twice");
    for (std::size_t f = 0; f < h->filas.size(); ++f) {
        const auto& antes = h->filas[f];
        const auto& despues = otra->filas[f];
        exigir(despues.size() >= antes.size(), "a filled row lost cells");
        for (std::size_t i = 0; i < antes.size(); ++i) {
            const bool llenada = i == h->calificacion || i == h->modificada ||
                                 (h->comentarios && i == *h->comentarios);
            exigir(llenada || despues[i].crudo == antes[i].crudo, "a cell not filled changed");
        }
    }
    return 0;
}
