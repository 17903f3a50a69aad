// Windows has no namespaces: a run's job object is all that holds it.
#include "sistema/aparte.h"

namespace comprobar {

int probarAparte() { return 3; }

bool sePuedeApartar() {
    static const bool puede = probarAparte() == 0;
    return puede;
}

}  // namespace comprobar
