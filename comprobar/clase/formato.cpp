/*
 * Gives the class's writers their lookups and turns raw text and times into what markup can hold.
 * marcado passes its input through textoLimpio before it escapes, so what XML 1.0 forbids is
 * replaced first. segundosDe and segundosConPunto each discard a time that is not finite and
 * positive, so neither relies on the other for it.
 */
#include "clase/formato.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "utf8.h"

namespace comprobar {

namespace {

constexpr std::string_view kReemplazo = "\xEF\xBF\xBD";  // U+FFFD

// nombresDe falls back on the last row by its index, 3: keep `error` there when a state is added.
constexpr NombresDeEstado kEstados[] = {
    {Entrega::Estado::comprobada, "comprobada", "", ""},
    {Entrega::Estado::noEntregada, "no_entregada", "no entregado", "no-entregado"},
    {Entrega::Estado::noCompila, "no_compila", "no compila", "no-compila"},
    {Entrega::Estado::error, "error", "ERROR", "error"},
};

}  // namespace

const Entrega& entregaDe(const Alumno& a, std::size_t i) {
    // Static, so that the reference outlives the call; the one into `a.entregas` lasts only while
    // that vector is unchanged.
    static const Entrega ninguna{};
    return i < a.entregas.size() ? a.entregas[i] : ninguna;
}

const NombresDeEstado& nombresDe(Entrega::Estado e) {
    const auto i = std::find_if(std::begin(kEstados), std::end(kEstados),
                                [&](const NombresDeEstado& n) { return n.estado == e; });
    return i == std::end(kEstados) ? kEstados[3] : *i;
}

// Not to be applied twice to a text: the ampersands written by the first pass would be escaped
// again.
std::string marcado(std::string_view texto, bool atributo) {
    std::string r;
    for (const char c : textoLimpio(texto)) {
        switch (c) {
            case '&':
                r += "&amp;";
                break;
            case '<':
                r += "&lt;";
                break;
            case '>':
                r += "&gt;";  // so no "]]>" is ever written
                break;
            case '"':
                r += "&quot;";
                break;
            case '\'':
                r += "&#39;";
                break;
            case '\t':
                r += atributo ? "&#9;" : "\t";
                break;
            case '\n':
                r += atributo ? "&#10;" : "\n";
                break;
            case '\r':
                // A bare CR in text would reach a reader as LF.
                r += "&#13;";
                break;
            default:
                r += c;
        }
    }
    return r;
}

double segundosDe(const Entrega& e) {
    double total = 0;
    for (const auto& caso : e.casos) {
        if (std::isfinite(caso.segundos) && caso.segundos > 0) {
            total += caso.segundos;
        }
    }
    return total;
}

// Each turn takes at least one byte off the front, so the loop ends on broken input too: where no
// valid sequence starts, one byte becomes U+FFFD and reading resumes at the next.
std::string textoLimpio(std::string_view texto) {
    std::string r;
    r.reserve(texto.size());
    while (!texto.empty()) {
        const char c = texto[0];
        if (c == '\t' || c == '\n' || c == '\r') {
            r += c;
            texto.remove_prefix(1);
            continue;
        }
        if (const std::size_t control = cimientos::largoControl(texto); control > 0) {
            r += kReemplazo;
            texto.remove_prefix(control);
            continue;
        }
        const std::size_t largo = cimientos::largoUtf8(texto);
        if (largo == 0) {
            r += kReemplazo;
            texto.remove_prefix(1);
            continue;
        }
        const char32_t punto = cimientos::puntoUtf8(texto, largo);
        // Well-formed in UTF-8, yet forbidden by XML 1.0.
        if (punto == 0xFFFE || punto == 0xFFFF) {
            r += kReemplazo;
        } else {
            r.append(texto.substr(0, largo));
        }
        texto.remove_prefix(largo);
    }
    return r;
}

std::string segundosConPunto(double s) {
    // Rounded to whole milliseconds before the split, so that a carry reaches the seconds: 1.9996
    // gives 2000, written "2.000". The remainder has one to three digits, so the padding count
    // cannot go below zero.
    const long long ms = std::isfinite(s) && s > 0 ? std::llround(s * 1000) : 0;
    const std::string milesimas = std::to_string(ms % 1000);
    return std::to_string(ms / 1000) + "." + std::string(3 - milesimas.size(), '0') + milesimas;
}

}  // namespace comprobar
