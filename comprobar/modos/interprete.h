// The learner's command as each case runs it: an interpreter's script found where it was named
// (juicio/lenguaje.h tells an interpreter).
#pragma once

#include <string>
#include <vector>

namespace comprobar {

/// The command each case runs: `ejecutable` (as found on PATH) and the arguments of `orden`
/// after its first word. Only the script an interpreter is given is looked for in the current
/// folder, and given with its full path, since each case runs in a folder of its own; every
/// other argument goes as typed.
std::vector<std::string> argumentosDe(const std::string& ejecutable,
                                      const std::vector<std::string>& orden);

}  // namespace comprobar
