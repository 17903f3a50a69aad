#include <unistd.h>

#include "sistema/maquina.h"

namespace comprobar {

const Sistema kEsteSistema = Sistema::linux;
const std::string_view kExtensionEjecutable = "";
const std::string_view kCompiladorC = "cc";
const std::string_view kCompiladorCxx = "c++";
const std::string_view kPython = "python3";

bool pausasVisibles() { return true; }

// A run is at a terminal of its own already.
bool consolasPropias() { return false; }

std::size_t nucleos() {
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 when it cannot tell; 1 keeps the count usable.
    return n > 0 ? static_cast<std::size_t>(n) : 1;
}

bool comoAdministrador() { return ::geteuid() == 0; }

// A terminal is the user's, open before comprobar and after it.
bool soloEnSuConsola() { return false; }

bool errorEsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace comprobar
