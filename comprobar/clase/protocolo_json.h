// A case of the answer as JSON, for the class's files that write one too. Only the core's
// sources include it: the JSON reader's header is theirs.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "clase/protocolo.h"

namespace comprobar {

/// `c` as the answer and the class's JSON write it: "nombre", "veredicto", "razon", "cuenta",
/// "termino_mal" when `conTerminoMal` (the answer's; the class's file says it per program),
/// "segundos" and "diferencia" (nombreDeDiferencia).
nlohmann::json casoEnJson(const CasoDeClase& c, bool conTerminoMal);

/// The case casoEnJson wrote with its "termino_mal"; nothing when its verdict or kind of fault
/// is no name of one, or they do not agree with each other (a case that passed and does not
/// count). Throws what nlohmann throws when a field is missing or of another type.
std::optional<CasoDeClase> casoDeJson(const nlohmann::json& c);

}  // namespace comprobar
