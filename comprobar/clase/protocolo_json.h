// A case of the answer as JSON, for the class's files that write one too. Only the core's
// sources include it: the JSON reader's header is theirs.
#pragma once

#include <nlohmann/json.hpp>

#include "clase/protocolo.h"

namespace comprobar {

/// `c` as the answer and the class's JSON write it: "nombre", "veredicto", "razon", "cuenta",
/// "termino_mal" when `conTerminoMal` (the answer's; the class's file says it per program),
/// "segundos" and "diferencia" (nombreDeDiferencia).
nlohmann::json casoEnJson(const CasoDeClase& c, bool conTerminoMal);

}  // namespace comprobar
