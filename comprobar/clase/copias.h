// Copies among a class's submissions: pairs of sources much alike, found by Debian's
// similarity-tester (sim_c, sim_c++, sim_text), as hints for the teacher.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "clase/clase.h"
#include "clase/entregas.h"

namespace comprobar {

/// What alike is: sim's share of one made of the other, in percent, from which a pair is said.
inline constexpr int kParecidoMinimo = 90;

/// The largest source compared, in bytes: a learner's is a few KiB, and the comparer takes some
/// twenty times what it reads.
inline constexpr std::size_t kFuenteComparable = std::size_t{256} << 10;

/// One source handed in: whose, for which column, of what kind, where.
struct Fuente {
    std::size_t alumno = 0, programa = 0;
    Tipo tipo = Tipo::c;
    std::filesystem::path ruta;
};

/// Fills `c.parecidos` with the pairs of `todas` of one program that are byte for byte the
/// same or that sim finds at least kParecidoMinimo % alike (one run per program and kind, with
/// the comparer for the kind found on PATH, shut in by `encierro` as encierroPosible gave it
/// and limited in memory and time, its output in `carpeta`); or, when no comparer is there or
/// one did not end well, says why in `c.sinParecidos`. `c.parecidosBuscados` says which. A
/// source over kFuenteComparable bytes is compared with none, and its student's notes say so.
void buscarParecidos(const std::vector<Fuente>& todas, const std::filesystem::path& carpeta,
                     const std::string& encierro, Clase& c);

/// The pairs sim's output says, "A consists for N % of B material" with A and B two of
/// `archivos` as they were given to it: (A's index, B's index, N).
std::vector<std::tuple<std::size_t, std::size_t, int>> leerSim(
    std::string_view texto, const std::vector<std::string>& archivos);

}  // namespace comprobar
