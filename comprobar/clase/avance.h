// A class worker's answer as it goes, on its standard error: a line for what its report says
// before the first case, one for each case as it ends, one once it is done. The class reads it
// while the worker runs, to see how far it has got, and once it ended, as its cases. Read as a
// stranger's text, as the answer is.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clase/protocolo.h"
#include "juicio/recuento.h"

namespace comprobar {

/// One case of the table, as the worker that took it tells it.
struct CasoEnAvance {
    std::size_t indice = 0;           // its place in the table
    std::optional<CasoDeClase> caso;  // nothing: a case for the other system only, not run
    std::string aviso;                // said before its line, once in a report
    std::string linea;                // its line in the report, folded, with its line end
    std::string detalles;             // what is shown of it as a failure; "" when it was none
    Recuento cuenta;                  // what it added to the count
    // A case that ran, as it would have been had the budget been spent before it: its line as
    // one not run. Workers that ran at once each spent their own; put back together, the cases
    // after the budget is spent over all are told so.
    std::optional<CasoDeClase> casoSinCorrer;
    std::string lineaSinCorrer;
    Recuento cuentaSinCorrer;

    bool operator==(const CasoEnAvance&) const = default;
};

/// What a worker has answered so far.
struct Avance {
    std::string cabecera;  // what its report says before the first case
    std::vector<CasoEnAvance> casos;
    bool terminado = false;  // its last line is there: it has said all it will

    bool operator==(const Avance&) const = default;
};

/// The lines of the answer, each with its line end.
std::string lineaDeCabecera(std::string_view cabecera);
std::string lineaDeCaso(const CasoEnAvance& c);
std::string lineaDeFin();

/// The answer in `texto` of a worker given the cases [desde, hasta), as far as it goes (a last
/// line still being written is not read); nothing when a line is not one the writers above
/// write, or its cases are not in the table's order within [desde, hasta).
std::optional<Avance> leerAvance(std::string_view texto, std::size_t desde, std::size_t hasta);

/// What `despues` added to the count since `antes`.
Recuento diferenciaDe(const Recuento& antes, const Recuento& despues);

}  // namespace comprobar
