#include "plataforma.h"

namespace consola::plataforma {

std::string_view nanNegativo() { return "-nan"; }

}  // namespace consola::plataforma
