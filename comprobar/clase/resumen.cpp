/*
 * Reduces a marked class to a summary per program and words it twice, as HTML for the class page
 * and as plain lines for the terminal. Both renderers start from `resumenes`, which walks every
 * student for each program, places the marks in bands and has `falladosDe` pick the cases most
 * failed. Nothing is kept between calls, so each renderer computes the summary anew from the same
 * `Clase`.
 */
#include "clase/resumen.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "clase/formato.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// A case with `terminoMal` set counts as failed whatever its verdict.
bool fallo(const CasoDeClase& k) { return k.veredicto == Veredicto::mal || k.terminoMal; }

// A case's line less the name that opens it: what went wrong.
std::string razonDe(const CasoDeClase& k) {
    // Without the prefix, "suma: sin salida" of the case "suma" becomes "sin salida". A reason
    // that doesn't open with the case's name stays whole.
    const std::string prefijo = k.nombre + ": ";
    return k.razon.starts_with(prefijo) ? k.razon.substr(prefijo.size()) : k.razon;
}

std::size_t tramoDe(double nota, double sobre) {
    // A best mark of 0 or a mark that isn't finite falls in the first band: neither the division
    // nor the cast below could take them.
    const double parte = sobre > 0 && std::isfinite(nota) ? nota / sobre : 0;
    // 7 out of 10 gives 0.7 × 5 = 3.5, so band 3. Negatives are raised to 0 before the cast, as
    // converting one to an unsigned type is undefined.
    const auto i = static_cast<std::size_t>(std::max(0.0, std::floor(parte * kTramos)));
    // The best mark gives exactly `kTramos`, one past the last index, and is brought back into the
    // last band.
    return std::min(i, kTramos - 1);
}

// A case of a column as the class met it: how often it ran and failed, and each reason given.
struct Visto {
    Fallado fallado;
    std::vector<std::pair<std::string, std::size_t>> razones;  // in the order first given
};

// The cases of column `i` that failed in some submission, each with how often and why.
std::vector<Fallado> falladosDe(const Clase& c, std::size_t i) {
    std::vector<Visto> vistos;
    for (const auto& a : c.alumnos) {
        // Only checked submissions count here, while `resumenes` gives a band to everything handed
        // in. A case's `de` can therefore be lower than the number of submissions shown for the
        // program.
        if (i >= a.entregas.size() || a.entregas[i].estado != Entrega::Estado::comprobada) {
            continue;
        }
        for (const auto& k : a.entregas[i].casos) {
            // Cases are matched by name, and new ones go at the end. The sort below relies on that
            // order to settle ties.
            auto v = std::find_if(vistos.begin(), vistos.end(),
                                  [&](const Visto& x) { return x.fallado.caso == k.nombre; });
            // `insert` may move the whole vector, so `v` must be the iterator it returns, not the
            // old end.
            v = v != vistos.end()
                    ? v
                    : vistos.insert(vistos.end(), Visto{{k.nombre, 0, 0, "", 0, false}, {}});
            // Counted before the test for failure, so that `de` includes the submissions that
            // passed the case.
            ++v->fallado.de;
            if (!fallo(k)) {
                continue;
            }
            ++v->fallado.veces;
            const std::string razon = razonDe(k);
            const auto dada = std::find_if(v->razones.begin(), v->razones.end(),
                                           [&](const auto& x) { return x.first == razon; });
            // A new reason starts at 0 and is raised to 1 by the same increment that serves those
            // already known.
            ++(dada != v->razones.end() ? *dada : v->razones.emplace_back(razon, 0)).second;
        }
    }
    std::vector<Fallado> r;
    for (auto& v : vistos) {
        // At least one failure means at least one reason, so `max_element` below has something to
        // point at.
        if (v.fallado.veces > 0) {
            // The most common; among as common, the first given.
            const auto mas =
                std::max_element(v.razones.begin(), v.razones.end(),
                                 [](const auto& x, const auto& y) { return x.second < y.second; });
            v.fallado.razon = mas->first;
            v.fallado.razones = v.razones.size();
            // The chosen reason counts itself, so a tie needs more than one. Counts of 3, 3 and 1
            // give the first reason, `razones` 3 and `empatada` true.
            v.fallado.empatada =
                std::count_if(v.razones.begin(), v.razones.end(),
                              [&](const auto& x) { return x.second == mas->second; }) > 1;
            r.push_back(std::move(v.fallado));
        }
    }
    // Must be stable: cases failed equally often stay in the order the class met them. The cut
    // comes after, so it drops the least failed.
    std::stable_sort(r.begin(), r.end(),
                     [](const Fallado& x, const Fallado& y) { return x.veces > y.veces; });
    // The minimum keeps `resize` from padding a short list with empty cases.
    r.resize(std::min(r.size(), kMasFallados));
    return r;
}

// A reason cut at a blank to a line's worth, for the terminal: the page has it whole.
std::string corto(const std::string& razon) {
    constexpr std::size_t kLetras = 56;
    std::size_t letras = 0, corte = std::string::npos;
    for (std::size_t i = 0; i < razon.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 letter. Skipping them counts letters instead
        // of bytes, and a cut never falls inside one.
        if ((static_cast<unsigned char>(razon[i]) & 0xC0U) == 0x80U) {
            continue;
        }
        // True on reaching the 57th letter, so a reason of exactly 56 comes back whole. The cut is
        // at the last blank before it, or right there when there is none.
        if (letras++ == kLetras) {
            return razon.substr(0, corte == std::string::npos ? i : corte) + " …";
        }
        corte = razon[i] == ' ' ? i : corte;
    }
    return razon;
}

}  // namespace

std::string entreOtras(const Fallado& f) {
    return f.razones < 2 ? "" : f.empatada ? "entre otras: " : "sobre todo: ";
}

std::vector<Resumen> resumenes(const Clase& c) {
    std::vector<Resumen> r(c.programas.size());
    for (std::size_t i = 0; i < c.programas.size(); ++i) {
        for (const auto& a : c.alumnos) {
            // A row too short for this column counts as not handed in. Each student thus adds one
            // to either a band or `sinEntregar`, and together they sum to the whole class.
            if (i >= a.entregas.size() || a.entregas[i].estado == Entrega::Estado::noEntregada) {
                ++r[i].sinEntregar;
            } else {
                ++r[i].tramos[tramoDe(nota(a.entregas[i], c), c.sobre)];
            }
        }
        r[i].fallados = falladosDe(c, i);
    }
    return r;
}

std::string nombreDeTramo(std::size_t i, double sobre) {
    // With `sobre` 10, band 3 is "6–8". Neighbours share an end, and a mark of 8 belongs to the
    // upper one, since `tramoDe` rounds down.
    return enNumero(sobre * static_cast<double>(i) / kTramos) + "–" +
           enNumero(sobre * static_cast<double>(i + 1) / kTramos);
}

namespace {

// The bands' colours, from red (the lowest marks) to green.
constexpr std::string_view kTonos[kTramos] = {"#d64541", "#e8833a", "#e9c46a", "#8cc152",
                                              "#3a9d5d"};

// How one program's marks spread, as bars drawn in the page itself: nothing is fetched.
std::string reparto(const Clase& c, const Resumen& s, std::size_t i) {
    constexpr int kAlto = 100, kArriba = 20, kAncho = 40, kPaso = 50;
    const std::size_t mas = *std::max_element(s.tramos.begin(), s.tramos.end());
    std::string palabras = marcado(c.programas[i]) + ":";
    std::string barras;
    for (std::size_t t = 0; t < kTramos; ++t) {
        const std::string tramo = nombreDeTramo(t, c.sobre);
        palabras +=
            " " + tramo + ": " + std::to_string(s.tramos[t]) + (t + 1 < kTramos ? "," : ".");
        // Heights are relative to the fullest band, which gets all of `kAlto`: 3 marks against 8
        // give 37.5, rounded to 38. When nobody handed anything in, `mas` is 0 and must not
        // divide.
        const long alto =
            mas == 0
                ? 0
                : std::lround(kAlto * static_cast<double>(s.tramos[t]) / static_cast<double>(mas));
        const std::string x = std::to_string(10 + static_cast<int>(t) * kPaso);
        const std::string centro = std::to_string(10 + static_cast<int>(t) * kPaso + kAncho / 2);
        // SVG's y grows downwards, so a bar's top is the base, 120, less its height: 82 for a
        // height of 38.
        barras += "<rect x=\"" + x + "\" y=\"" + std::to_string(kArriba + kAlto - alto) +
                  "\" width=\"" + std::to_string(kAncho) + "\" height=\"" + std::to_string(alto) +
                  "\" fill=\"" + std::string(kTonos[t]) + "\"/>\n";
        // Over the tallest bar this falls at y 16, inside the margin that `kArriba` leaves for it.
        barras += "<text x=\"" + centro + "\" y=\"" + std::to_string(kArriba + kAlto - alto - 4) +
                  "\" text-anchor=\"middle\">" + std::to_string(s.tramos[t]) + "</text>\n";
        barras += "<text x=\"" + centro + "\" y=\"" + std::to_string(kArriba + kAlto + 16) +
                  "\" text-anchor=\"middle\">";
        barras.append(tramo).append("</text>\n");
    }
    // The size and the base line are fixed numbers that match the constants above: the fifth bar
    // ends at 250 of 260. A sixth band would start at 260, outside the drawing, and `kTonos` would
    // need another colour.
    return "<svg class=\"reparto\" width=\"260\" "
           "height=\"140\" viewBox=\"0 0 260 140\" role=\"img\" font-size=\"12\">\n<title>" +
           palabras +
           "</title>\n<line x1=\"5\" y1=\"120.5\" x2=\"255\" y2=\"120.5\" "
           "stroke=\"#333\"/>\n" +
           barras + "</svg>\n";
}

}  // namespace

std::string resumenEnHtml(const Clase& c) {
    const auto todos = resumenes(c);
    std::string r =
        "<section id=\"resumen\">\n<h2>La clase de un vistazo</h2>\n<p>Por programa, "
        "cuántas notas hay en cada tramo y los casos que más fallan.</p>\n";
    for (std::size_t i = 0; i < todos.size(); ++i) {
        const Resumen& s = todos[i];
        // Can't wrap below zero, since `resumenes` adds at most one to `sinEntregar` per student.
        const std::size_t entregadas = c.alumnos.size() - s.sinEntregar;
        r += "<figure>\n<figcaption>" + marcado(c.programas[i]) + ": notas de " +
             std::to_string(entregadas) + (entregadas == 1 ? " entrega" : " entregas") +
             (s.sinEntregar == 0
                  ? std::string()
                  : " (" + std::to_string(s.sinEntregar) +
                        (s.sinEntregar == 1 ? " no lo entregó)" : " no lo entregaron)")) +
             "</figcaption>\n" + reparto(c, s, i);
        // An empty list is left out altogether when no case failed.
        if (!s.fallados.empty()) {
            r += "<ul class=\"fallados\">\n";
            for (const auto& f : s.fallados) {
                r += "<li><b>" + marcado(f.caso) + "</b>: mal en " + std::to_string(f.veces) +
                     " de " + std::to_string(f.de) + " (" + entreOtras(f) + marcado(f.razon) +
                     ")</li>\n";
            }
            r += "</ul>\n";
        }
        r += "</figure>\n";
    }
    return r + "</section>\n";
}

std::string resumenDeClase(const Clase& c) {
    const auto todos = resumenes(c);
    std::string r = "Por programa, cuántas notas hay en cada tramo y los casos que más fallan:\n";
    for (std::size_t i = 0; i < todos.size(); ++i) {
        const Resumen& s = todos[i];
        std::string linea = "  " + visible(c.programas[i]) + ":";
        for (std::size_t t = 0; t < kTramos; ++t) {
            linea += (t == 0 ? " " : " · ") + nombreDeTramo(t, c.sobre) + ": " +
                     std::to_string(s.tramos[t]);
        }
        if (s.sinEntregar > 0) {
            linea += "; " + std::to_string(s.sinEntregar) +
                     (s.sinEntregar == 1 ? " no lo entregó" : " no lo entregaron");
        }
        r += partido(linea, "    ");
        for (const auto& f : s.fallados) {
            // Only the reason is shortened; the case's name goes in whole, and `partido` receives
            // the finished line.
            r += partido("    " + visible(f.caso) + ": mal en " + std::to_string(f.veces) + " de " +
                             std::to_string(f.de) + " (" + entreOtras(f) + corto(f.razon) + ")",
                         "      ");
        }
    }
    return r;
}

}  // namespace comprobar
