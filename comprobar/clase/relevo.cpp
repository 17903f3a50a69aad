/*
 * Moves the untouched cases of a long-running piece to idle workers. elegirRelevo picks the piece
 * with most left, relevar writes its cut and appends new pieces for the rest, and relevarLibres
 * repeats both, starting what was added, until no worker is free or nothing can be shared. Pieces
 * are named by their index in piezas, which only grows here.
 */
#include "clase/relevo.h"

#include <string>

#include "sistema.h"
#include "sistema/rutas.h"

namespace comprobar {

namespace {

// The case piece `p` is to stop at, written whole at once: its comprobar reads it before each
// case, and must never read half of it.
bool escribirCorte(const Pieza& p, std::size_t hasta) {
    const auto carpeta = p.carpeta / ruta("corte");
    const auto nuevo = carpeta / ruta(std::string(kArchivoDelCorte) + ".nuevo");
    if (!cimientos::escribirArchivo(enUtf8(nuevo), std::to_string(hasta) + "\n")) {
        return false;
    }
    // The rename stays within one folder, so the new file takes the old one's place in one step.
    std::error_code e;
    std::filesystem::rename(nuevo, carpeta / ruta(kArchivoDelCorte), e);
    return !e;
}

}  // namespace

std::optional<Relevo> elegirRelevo(const std::vector<EnMarcha>& enMarcha,
                                   std::chrono::steady_clock::time_point ahora) {
    std::optional<Relevo> r;
    for (std::size_t t = 0; t < enMarcha.size(); ++t) {
        const EnMarcha& en = enMarcha[t];
        for (std::size_t k = 0; k < en.piezas.size() && !en.compilando; ++k) {
            const Pieza& p = en.piezas[k];
            // relevar shortens only suyo, so a piece already cut differs from dado and is passed
            // over.
            if (!p.enCurso || p.suyo != p.dado || ahora - p.inicio < kAntesDelRelevo) {
                continue;
            }
            const auto avance = avanceDe(p);
            if (!avance || avance->terminado) {
                continue;
            }
            // The case under way is the one after its last line: it stays with it.
            const std::size_t enCurso =
                avance->casos.empty() ? p.dado.desde : avance->casos.back().indice + 1;
            // With dado 0 to 10 and a last line for case 3, case 4 is running and 5 up to 10 can
            // go.
            const Tramo resto{enCurso + 1, p.dado.hasta};
            if (resto.cuantos() > 0 && (!r || resto.cuantos() > r->resto.cuantos())) {
                r = Relevo{t, k, resto, gastadoEn(*avance, p.dado, p.gastado)};
            }
        }
    }
    return r;
}

std::vector<std::size_t> relevar(EnMarcha& en, const Relevo& r, std::size_t libres) {
    // The cut comes first: if it fails, no piece has changed and no case is given out twice.
    if (!escribirCorte(en.piezas[r.pieza], r.resto.desde)) {
        return {};
    }
    en.piezas[r.pieza].suyo.hasta = r.resto.desde;
    std::vector<std::size_t> nuevas;
    for (const Tramo& t : repartir(r.resto, libres)) {
        nuevas.push_back(en.piezas.size());
        const auto carpeta = en.carpeta / ruta("pieza" + std::to_string(en.piezas.size()));
        en.piezas.push_back(Pieza{t, t, r.gastado, carpeta, {}, false, 0});
    }
    return nuevas;
}

bool relevarLibres(std::vector<EnMarcha>& enMarcha, std::size_t libres,
                   const std::function<bool(std::size_t, std::size_t)>& lanzar) {
    while (libres > 0) {
        const auto r = elegirRelevo(enMarcha, std::chrono::steady_clock::now());
        const auto nuevas =
            r ? relevar(enMarcha[r->tarea], *r, libres) : std::vector<std::size_t>{};
        // A cut that could not be written also ends the round as success; only a failed lanzar
        // gives false.
        if (nuevas.empty()) {
            return true;
        }
        for (const std::size_t k : nuevas) {
            if (!lanzar(r->tarea, k)) {
                return false;
            }
        }
        libres -= nuevas.size();
    }
    return true;
}

}  // namespace comprobar
