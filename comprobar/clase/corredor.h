// The processes a class's run has under way: each started for a task and stopped at its
// deadline, and all of them stopped at once when the run ends early.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "sistema/encargo.h"

namespace comprobar {

/// The exit status given to an encargo stopped at its deadline.
inline constexpr int kFueraDePlazo = -2;

/// The encargos under way, each with its task and its deadline.
class Corredor {
public:
    /// Keeps `e`, started for the task `quien`, to be stopped at `plazo`.
    void anadir(const Encargo& e, std::size_t quien, std::chrono::steady_clock::time_point plazo);

    /// How many are under way.
    std::size_t cuantos() const { return encargos_.size(); }

    /// The first to end within `espera`, else the first past its deadline, stopped (its status
    /// kFueraDePlazo): its task and its exit status, no longer under way. Nothing when none
    /// ended or comprobar is interrupted.
    std::optional<std::pair<std::size_t, int>> aguardar(std::chrono::milliseconds espera);

    /// Stops every encargo under way, and what they started, and forgets them.
    void pararTodos();

private:
    std::pair<std::size_t, int> quitar(std::size_t i, int estado);

    std::vector<Encargo> encargos_;
    std::vector<std::size_t> deQuien_;
    std::vector<std::chrono::steady_clock::time_point> plazos_;
};

}  // namespace comprobar
