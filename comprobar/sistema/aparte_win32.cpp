// Windows has no namespaces: a run's job object is all that holds it.
#include "sistema/aparte.h"

namespace comprobar {

int probarAparte() { return 3; }

bool entrarAparte() { return false; }

bool ocultar(const std::string&) { return false; }

}  // namespace comprobar
