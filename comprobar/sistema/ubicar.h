// Finding the program to run, as a shell would.
#pragma once

#include <optional>
#include <string>

namespace comprobar {

/// `programa` made ready for Orden: a name with a folder in it is made absolute, a bare name is
/// looked for on PATH. Nothing, and `problema` said, when there is no such runnable file.
std::optional<std::string> ubicar(const std::string& programa, std::string& problema);

/// True when `ejecutable` is a script the system runs through the line #! it starts with.
bool esGuion(const std::string& ejecutable);

}  // namespace comprobar
