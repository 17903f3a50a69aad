// A class's run in namespaces of its own, below the comprobar that times it.
#pragma once

namespace comprobar {

/// Tries, in a child, what a run with Orden::aparte gets (processes, mounts and a /tmp of its
/// own): 0 when the system gives it, else 3. What `comprobar --probar-aparte` answers, in the
/// sandbox a class's comprobar runs in.
int probarAparte();

/// Whether probarAparte found it here, tried once.
bool sePuedeApartar();

}  // namespace comprobar
