// The tools a class's run uses, found where the teacher's settings and PATH say.
#pragma once

#include <filesystem>
#include <string>

#include "clase/plan.h"
#include "opciones/opciones.h"

namespace comprobar {

/// comprobar itself, beside the running one, and the compilers and Python that `n` says the
/// sources need, as --cc, --c++ and --python name them, into `h`; false, and `problema` said,
/// when one is not there.
bool buscarHerramientas(const Necesarias& n, const Opciones& o, Herramientas& h,
                        std::string& problema);

/// `h.python` made the interpreter itself rather than what PATH names (a shell's shim starts in
/// ten times the time), asked once with `nuestra` for its answer; left as it is when that fails.
void resolverPython(Herramientas& h, const std::filesystem::path& nuestra);

}  // namespace comprobar
