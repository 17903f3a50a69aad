// What a learner's program is written in, told from the command that runs it: an interpreter
// or a script is another language; an executable is C++ when it carries the C++ runtime.
#pragma once

#include <string>
#include <string_view>

#include "casos/casos.h"

namespace comprobar {

/// True for an interpreter (python3, node, bash, ...), whose first argument that is not an
/// option is the learner's script.
bool esInterprete(const std::string& ejecutable);

/// True when the bytes of an executable, ELF or PE, carry the C++ runtime: libstdc++ (or
/// libc++) among the libraries an ELF file needs or the DLLs a PE file imports, or, built
/// statically, libstdc++'s own type names. A C++ source that uses only <cstdio> is C here, as it
/// reads and writes as C does.
bool usaCxx(std::string_view contenido);

/// The language of the program `ejecutable` runs: otro for an interpreter or a `#!` script,
/// c++ for an executable that carries the C++ runtime, c otherwise.
Lenguaje lenguajeDe(const std::string& ejecutable);

}  // namespace comprobar
