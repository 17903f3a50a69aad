// The class at a glance: per program, how the marks spread and which cases fail most, with
// their most common reason, for a teacher to see what to teach again.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "clase/clase.h"

namespace comprobar {

/// The marks are counted in this many bands of equal width, from 0 to the best mark.
inline constexpr std::size_t kTramos = 5;

/// The cases most failed that a program's summary names, at most.
inline constexpr std::size_t kMasFallados = 3;

/// One case of a program and how often it failed.
struct Fallado {
    std::string caso;
    std::size_t veces = 0, de = 0;  // the submissions it failed in, of those that ran it
    std::string razon;              // the reason given most often, in visible form
    std::size_t razones = 0;        // how many different reasons were given
    bool empatada = false;          // another was given as often as `razon`
};

/// What the class did in one program.
struct Resumen {
    // The submissions handed in by the band of their mark: the i-th from i/kTramos of the best
    // mark to (i+1)/kTramos, the best mark itself in the last.
    std::array<std::size_t, kTramos> tramos{};
    std::size_t sinEntregar = 0;
    std::vector<Fallado> fallados;  // the most often first, then in the table's order
};

/// Per column of `c`: its summary.
std::vector<Resumen> resumenes(const Clase& c);

/// The `i`-th band's name, its ends as marks out of `sobre`: "0–2", "8–10".
std::string nombreDeTramo(std::size_t i, double sobre);

/// What goes before a case's reason: "" when it is the only one, "sobre todo: " when the most
/// common, "entre otras: " when another was as common.
std::string entreOtras(const Fallado& f);

/// The summary as the terminal ends the table with it: a line per program with its bands, then
/// a line per case most failed, its reason cut short; lines of at most kColumnas letters.
std::string resumenDeClase(const Clase& c);

/// The summary as the class page shows it: a section with, per program, its bands drawn as bars
/// in an inline SVG (nothing fetched) and its cases most failed, each reason whole.
std::string resumenEnHtml(const Clase& c);

}  // namespace comprobar
