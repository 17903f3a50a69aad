// The typing, the same on every system: a line is typed only once the program waits for it, so
// what it had shown by then is the same in every run, however loaded the machine.
#include "corrida/tecleo.h"

#include <algorithm>
#include <cstddef>

#include "sistema/hijo.h"
#include "sistema/orden.h"
#include "sistema/senales.h"

namespace comprobar {

namespace {

using Reloj = std::chrono::steady_clock;
using std::chrono::microseconds;

// How long to wait for something to happen before looking whether the program waits for
// input: short at first, since most programs answer at once, longer while one computes.
constexpr microseconds kPrimeraMirada{50};
constexpr microseconds kMiradaMasLarga{10000};

// Stops the program and takes in what it wrote, the run ended as `como`.
Resultado& cortar(Hijo& hijo, Resultado& r, Resultado::Fin como) {
    hijo.parar();
    hijo.recoger(microseconds{0}, r);
    r.fin = como;
    // Blocked after its input ended is a wait seen for sure.
    r.pausasCiertas = como == Resultado::Fin::pausaTrasElFin || hijo.pausasCiertas();
    return r;
}

// The program waits for input: notes what it had shown, then types the next line or ends its
// input. False when it keeps reading however often its input ends.
bool atenderEspera(Hijo& hijo, const std::vector<std::string>& lineas, std::size_t& siguiente,
                   std::size_t& fines, std::string& pendiente, Resultado& r) {
    // Everything it wrote before is in; that is what it had shown.
    hijo.recoger(microseconds{0}, r);
    r.pausas.push_back(r.salida.size());
    r.erroresEnPausa.push_back(r.error.size());
    if (siguiente < lineas.size()) {
        pendiente = hijo.tecleable(lineas[siguiente++]);
    } else if (fines < kFinesDeEntrada || !hijo.pausasCiertas()) {
        hijo.finDeEntrada();
        ++fines;
    } else {
        return false;
    }
    return true;
}

// The line ends of an output that only grows, counted as it arrives.
class FinesDeLinea {
public:
    std::size_t en(const std::string& salida) {
        fines_ += static_cast<std::size_t>(
            std::count(salida.begin() + static_cast<std::ptrdiff_t>(vistos_), salida.end(), '\n'));
        vistos_ = salida.size();
        return fines_;
    }

private:
    std::size_t vistos_ = 0, fines_ = 0;
};

}  // namespace

std::optional<Resultado> ejecutar(const Orden& orden, const std::vector<std::string>& lineas,
                                  std::chrono::milliseconds limite, const SalidaPosible& posible,
                                  std::string& problema) {
    const auto hijo = Hijo::lanzar(orden, problema);
    if (!hijo) {
        return std::nullopt;
    }
    Resultado r;
    r.consola = orden.consola;
    const auto fin = Reloj::now() + limite;
    std::size_t siguiente = 0, fines = 0;
    std::string pendiente;  // what of the current line is still to be typed
    microseconds mirada = kPrimeraMirada;
    FinesDeLinea finesDeLinea;
    while (!hijo->terminado()) {
        const auto ahora = Reloj::now();
        if (ahora >= fin || interrumpido()) {
            return cortar(*hijo, r, Resultado::Fin::tiempo);
        }
        const auto queda = std::chrono::duration_cast<microseconds>(fin - ahora);
        const std::size_t antes = r.llegados + r.llegadosError;  // past the cap too
        hijo->recoger(pendiente.empty() ? std::min(mirada, queda) : microseconds{0}, r);
        // Once its input has ended, writing past all that could match only keeps us waiting.
        if (fines > 0 && posible.sobrepasada(r.salida.size(), finesDeLinea.en(r.salida))) {
            return cortar(*hijo, r, Resultado::Fin::salidaTrasElFin);
        }
        if (!pendiente.empty()) {
            const std::size_t n = hijo->teclear(pendiente);
            pendiente.erase(0, n);
            if (n == 0) {
                // No room until the program reads: wait for that, or for its output.
                hijo->recoger(std::min(kMiradaMasLarga, queda), r);
            }
            continue;
        }
        if (r.llegados + r.llegadosError != antes) {
            mirada = kPrimeraMirada;
            continue;
        }
        if (!hijo->enPausa()) {
            mirada = std::min(mirada * 2, kMiradaMasLarga);
            continue;
        }
        if (!atenderEspera(*hijo, lineas, siguiente, fines, pendiente, r)) {
            // Blocked reading however often its input ends: it would wait for ever.
            return cortar(*hijo, r, Resultado::Fin::pausaTrasElFin);
        }
        mirada = kPrimeraMirada;
    }
    // Whatever it left running goes with it; then what they all wrote is in.
    hijo->parar();
    hijo->recoger(microseconds{0}, r);
    hijo->fin(r);
    r.pausasCiertas = hijo->pausasCiertas();
    return r;
}

}  // namespace comprobar
