/*
 * Turns a case's time limit into a budget for the whole program, charges failed cases against it,
 * and marks and counts the cases left unrun once it is spent.
 */
#include "juicio/presupuesto.h"

#include "visible/visible.h"

namespace comprobar {

std::chrono::milliseconds presupuestoPara(std::chrono::milliseconds limite) {
    // With a limit of 2 s this gives 6 s, so three cases failing at 2 s each exhaust it.
    return limite * kLimitesDelPresupuesto;
}

void Presupuesto::cargar(Veredicto v, std::chrono::steady_clock::duration tiempo) {
    if (v == Veredicto::mal) {
        gastado_ += tiempo;
    }
}

Anotacion sinCorrer(const Caso& caso, Peso p, std::chrono::milliseconds limite,
                    Recuento& recuento) {
    // The seconds told are the budget, not the sum charged, which can exceed it.
    const std::string razon = visible(caso.nombre) + ": no se corrió: el programa ya gastó " +
                              segundosEnPalabras(presupuestoPara(limite)) + " s";
    switch (p) {
        case Peso::deC:
            ++recuento.deC;
            return {Veredicto::deC, razon + "; no cuenta"};
        case Peso::apartado:
            ++recuento.apartados;
            return {Veredicto::aparte, razon + "; no cuenta"};
        case Peso::eleccion:
            ++recuento.elecciones;
            return {Veredicto::eleccion, razon + "; no cuenta"};
        case Peso::contado:
            break;
    }
    // bien stays as it is, so the case widens contados - bien, which resumen tells as failed
    // cases.
    ++recuento.contados;
    return {Veredicto::mal, razon};
}

std::string presupuestoEnPalabras(std::chrono::milliseconds limite) {
    return "Los casos que un programa no pasa pueden gastarle " +
           segundosEnPalabras(presupuestoPara(limite)) +
           " s en total: pasados, los que le quedan no se corren y, si cuentan, fallan.";
}

}  // namespace comprobar
