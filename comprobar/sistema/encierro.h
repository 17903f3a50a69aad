// What shuts a class's runs in, where the system has it.
#pragma once

#include <string>
#include <vector>

#include "sistema/orden.h"

namespace comprobar {

/// How runs of strangers' programs are shut in here. `programa` is what shuts them in (empty
/// where nothing does); `palabras` says, for the report's first lines, what is and is not
/// kept from them.
struct Encierro {
    std::string programa;
    std::string palabras;
};

/// What this system can shut a class's runs in, found out by trying it.
Encierro encierroPosible();

/// `orden` shut in by `programa`, as encierroPosible gave it. It reads the whole system but
/// the users' and temporary folders and `ocultas`, and within those only the files of
/// `legibles`; it writes only a /tmp of its own, gone when it ends; it has no network. Nothing
/// it starts can reach what is outside either. Unchanged when `programa` is empty.
void encerrar(Orden& orden, const std::string& programa, const std::vector<std::string>& ocultas,
              const std::vector<std::string>& legibles);

}  // namespace comprobar
