// What a program may spend, over all its cases, on the ones it fails: past it the cases left are
// not run, so one program that never ends holds a class no longer than a few cases' limits.
#pragma once

#include <chrono>
#include <string>

#include "casos/casos.h"
#include "juicio/recuento.h"

namespace comprobar {

/// A program's budget is this many times a case's limit.
inline constexpr int kLimitesDelPresupuesto = 3;

/// The budget of a program whose cases have `limite` each.
std::chrono::milliseconds presupuestoPara(std::chrono::milliseconds limite);

/// What a program has spent of its budget.
class Presupuesto {
public:
    /// For cases of `limite` each, `antes` spent already (by the cases another worker ran).
    explicit Presupuesto(std::chrono::milliseconds limite,
                         std::chrono::milliseconds antes = std::chrono::milliseconds{0})
        : total_(presupuestoPara(limite)), gastado_(antes) {}

    /// Charges a case that took `tiempo` when its mark was [MAL]: one that passed or did not
    /// count costs nothing, so a right program is never cut short, however loaded the machine.
    void cargar(Veredicto v, std::chrono::steady_clock::duration tiempo);

    /// True once what was charged reaches the budget: the cases left are not to be run.
    bool agotado() const { return gastado_ >= total_; }

    /// What was charged.
    std::chrono::steady_clock::duration gastado() const { return gastado_; }

private:
    std::chrono::steady_clock::duration total_;
    std::chrono::steady_clock::duration gastado_;
};

/// The line of a case not run once the budget of cases of `limite` was spent ("no se corrió:
/// el programa ya gastó 15 s"), counted in `recuento` as weighing `p`: [MAL] when it counts; a
/// case set apart or of choice stays so, and does not count.
Anotacion sinCorrer(const Caso& caso, Peso p, std::chrono::milliseconds limite, Recuento& recuento);

/// The budget of cases of `limite` in words, for a class's header; no line end.
std::string presupuestoEnPalabras(std::chrono::milliseconds limite);

}  // namespace comprobar
