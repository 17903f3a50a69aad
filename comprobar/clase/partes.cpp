/*
 * Cuts a table's cases into adjoining stretches and joins the workers' answers into one report.
 * Joining goes through the cases in table order and charges their times to a single budget again,
 * because each worker knew only its own share of the spending. Counts, notices and failure details
 * are likewise decided over the whole program, and a gap or an unfinished answer yields nothing.
 */
#include "clase/partes.h"

#include <algorithm>
#include <utility>

#include "juicio/presupuesto.h"
#include "juicio/recuento.h"
#include "opciones/opciones.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// Takes `a` by value and returns it as the new running total. A counter without its line here
// would keep its first value in the joined summary.
Recuento sumado(Recuento a, const Recuento& b) {
    a.contados += b.contados;
    a.bien += b.bien;
    a.elecciones += b.elecciones;
    a.eleccionesMal += b.eleccionesMal;
    a.deC += b.deC;
    a.apartados += b.apartados;
    a.apartadosMal += b.apartadosMal;
    a.ajenos += b.ajenos;
    return a;
}

// The cases of `a` in `t`: nothing unless there is one for each case of `t`.
std::optional<std::vector<CasoEnAvance>> suyos(const Avance& a, Tramo t) {
    // A worker may have answered cases beyond the stretch that is its own; those are dropped here,
    // so that no case is told twice.
    std::vector<CasoEnAvance> r;
    std::copy_if(a.casos.begin(), a.casos.end(), std::back_inserter(r),
                 [&](const CasoEnAvance& c) { return c.indice >= t.desde && c.indice < t.hasta; });
    if (!a.terminado || r.size() != t.cuantos()) {
        return std::nullopt;
    }
    return r;
}

// `c` as its line says it when the budget was spent before it.
CasoEnAvance comoNoCorrido(CasoEnAvance c) {
    c.caso = std::move(c.casoSinCorrer);
    c.linea = std::move(c.lineaSinCorrer);
    c.cuenta = c.cuentaSinCorrer;
    c.aviso.clear();
    c.detalles.clear();
    // Moving from an optional leaves it holding a value, so it is emptied by hand.
    c.casoSinCorrer.reset();
    return c;
}

}  // namespace

std::vector<Tramo> repartir(Tramo t, std::size_t partes) {
    const std::size_t n = std::min(partes, t.cuantos());
    std::vector<Tramo> r;
    std::size_t desde = t.desde;
    for (std::size_t i = 0; i < n; ++i) {
        // The remainder goes one case each to the first stretches: [5, 15) in 4 gives [5, 8), [8,
        // 11), [11, 13), [13, 15). With no cases or no parts, `n` is 0 and this division is not
        // reached.
        const std::size_t largo = t.cuantos() / n + (i < t.cuantos() % n ? 1 : 0);
        r.push_back({desde, desde + largo});
        desde += largo;
    }
    return r;
}

std::optional<Unido> unir(std::vector<std::pair<Avance, Tramo>> partes, std::size_t casos,
                          std::chrono::milliseconds limite, bool todo, Sistema sistema) {
    std::sort(partes.begin(), partes.end(),
              [](const auto& a, const auto& b) { return a.second.desde < b.second.desde; });
    Unido u;
    Recuento recuento;
    // The budget as one worker would have spent it, case after case.
    Presupuesto presupuesto(limite);
    bool avisado = false;
    std::size_t siguiente = 0;
    for (const auto& [avance, tramo] : partes) {
        const auto cuales = suyos(avance, tramo);
        // Each stretch must start where the last one ended: [0, 5) and then [6, 9) gives nothing.
        if (!cuales || tramo.desde != siguiente) {
            return std::nullopt;
        }
        siguiente = tramo.hasta;
        if (tramo.desde == 0) {
            u.informe = avance.cabecera;
        }
        for (auto c : *cuales) {
            // The budget is looked at before the case is charged, so the case that uses it up
            // keeps its own result, and one turned into not run adds no time.
            if (presupuesto.agotado() && c.casoSinCorrer) {
                c = comoNoCorrido(std::move(c));
            } else if (c.caso) {
                presupuesto.cargar(c.caso->veredicto,
                                   std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double>(c.caso->segundos)));
            }
            // Comparing the failures before and after adding the case tells whether this one
            // failed.
            const std::size_t fallosAntes = recuento.fallos();
            recuento = sumado(recuento, c.cuenta);
            // A case without a result still enters the counts above, but has no line and no place
            // in the answer.
            if (!c.caso) {
                continue;
            }
            // Said once in a report, however many workers said it.
            if (!c.aviso.empty() && !std::exchange(avisado, true)) {
                u.informe += c.aviso;
            }
            u.informe += c.linea;
            // The first failures in full, every one with --todo.
            if (recuento.fallos() > fallosAntes &&
                (todo || recuento.fallos() <= kDetallesPorOmision)) {
                u.informe += c.detalles;
            }
            u.respuesta.casos.push_back(*c.caso);
        }
    }
    // The stretches adjoin, so only the end remains to be checked: a missing last one shows here.
    if (siguiente != casos) {
        return std::nullopt;
    }
    u.informe += partido(resumen(recuento, sistema), "  ");
    return u;
}

// Needs no finished answer: it adds up whichever cases of `t` have a result so far. The limit
// given is zero because only the amount spent is read, never whether it ran out.
std::chrono::milliseconds gastadoEn(const Avance& a, Tramo t, std::chrono::milliseconds antes) {
    Presupuesto p(std::chrono::milliseconds{0}, antes);
    for (const auto& c : a.casos) {
        if (c.caso && c.indice >= t.desde && c.indice < t.hasta) {
            p.cargar(c.caso->veredicto,
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(c.caso->segundos)));
        }
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(p.gastado());
}

}  // namespace comprobar
