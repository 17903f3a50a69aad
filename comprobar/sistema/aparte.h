// A class's runs apart from the comprobar that times them.
#pragma once

#include <string>

namespace comprobar {

/// Tries, in this process, which is to end then, what a class's comprobar and its runs get
/// here (entrarAparte, then a run set apart): 0 when the system gives it, else 3. What
/// `comprobar --probar-aparte` answers, in the sandbox a class's comprobars run in.
int probarAparte();

/// Once, in a class's comprobar: user and mount namespaces of its own (the same user inside),
/// in which each of its runs can then have a PID namespace (Orden::aparte) and folders can be
/// hidden. Only where probarAparte answered 0 in the same place: false where the system does
/// not give them.
bool entrarAparte();

/// `carpeta` hidden under an empty read-only folder, once entrarAparte has been: for the case
/// tables, once read.
bool ocultar(const std::string& carpeta);

}  // namespace comprobar
