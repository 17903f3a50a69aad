/*
 * Tracks running processes in three parallel vectors, where one index means the same process in
 * each, so every addition or removal touches all three.
 */
#include "clase/corredor.h"

#include "sistema/senales.h"

namespace comprobar {

void Corredor::anadir(const Encargo& e, std::size_t quien,
                      std::chrono::steady_clock::time_point plazo) {
    encargos_.push_back(e);
    deQuien_.push_back(quien);
    plazos_.push_back(plazo);
}

std::pair<std::size_t, int> Corredor::quitar(std::size_t i, int estado) {
    // Read before the erasures, after which index i is the next entry's or past the end.
    const std::size_t quien = deQuien_[i];
    const auto donde = static_cast<std::ptrdiff_t>(i);
    encargos_.erase(encargos_.begin() + donde);
    deQuien_.erase(deQuien_.begin() + donde);
    plazos_.erase(plazos_.begin() + donde);
    return {quien, estado};
}

std::optional<std::pair<std::size_t, int>> Corredor::aguardar(std::chrono::milliseconds espera) {
    // Checked before the deadlines, so a process reported as ended keeps its own status even when
    // late.
    if (const auto fin = aguardarEncargo(encargos_, espera)) {
        return quitar(fin->first, fin->second);
    }
    if (interrumpido()) {
        return std::nullopt;
    }
    const auto ahora = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < encargos_.size(); ++i) {
        if (ahora >= plazos_[i]) {
            // Must precede quitar, which erases encargos_[i]; others overdue wait for later calls.
            pararEncargos({encargos_[i]});
            return quitar(i, kFueraDePlazo);
        }
    }
    return std::nullopt;
}

void Corredor::pararTodos() {
    pararEncargos(encargos_);
    encargos_.clear();
    deQuien_.clear();
    plazos_.clear();
}

}  // namespace comprobar
