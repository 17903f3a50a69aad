#include "plataforma.h"

namespace consola::plataforma {

// The Universal C Runtime names the sign-set default NaN "indefinite".
std::string_view nanNegativo() { return "-nan(ind)"; }

// Windows has no SIGPIPE: a write to a closed pipe already fails.
void prepararSalida() {}

}  // namespace consola::plataforma
