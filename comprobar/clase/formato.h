// What the class's files share: the submission each row has for a column, the states' names
// and styles, and text made safe for markup.
//
// Student folder names are bytes as the system gave them; every file turns what is not UTF-8
// in them into U+FFFD, and all but the JSON (which escapes them) control characters other than
// tab and line ends too. Invisible characters in them (bidi controls, zero-width ones) are
// written \u{HHHH} as the terminal writes them; the JSON writes all but ASCII as \uHHHH.
// `razon` and `informe` are already in visible form. When the programs ran without isolation,
// each file says so first: a CSV row of its own, a JSON field "aislamiento", an XML comment, a
// paragraph above the page's heading.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "clase/clase.h"

namespace comprobar {

/// A student's entry for the `i`-th program; one short of entries has not handed it in.
const Entrega& entregaDe(const Alumno& a, std::size_t i);

/// What each state of a submission is called: in the JSON, in a cell of the table, and the
/// style class an HTML cell is coloured by ("" for a checked one: its cases decide those).
struct NombresDeEstado {
    Entrega::Estado estado;
    std::string_view json, celda, estilo;
};
const NombresDeEstado& nombresDe(Entrega::Estado e);

/// `texto` made safe (textoLimpio) and escaped for HTML and XML alike; in an attribute
/// (`atributo`), tabs and line ends are written as references, which a parser would otherwise
/// turn into blanks.
std::string marcado(std::string_view texto, bool atributo = false);

/// `texto` as a CSV field (en_csv.cpp says how): made safe, quoted where it must be, and
/// guarded so that no spreadsheet's split of it, on any separator, starts a formula.
std::string campoCsv(std::string_view texto);

/// The seconds `e`'s cases took, those that cannot be a time left out.
double segundosDe(const Entrega& e);

}  // namespace comprobar
