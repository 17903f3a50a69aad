#include "plataforma.h"

namespace consola::plataforma {

// The Universal C Runtime names the sign-set default NaN "indefinite".
std::string_view nanNegativo() { return "-nan(ind)"; }

}  // namespace consola::plataforma
