#include "plataforma.h"

#include <csignal>

namespace consola::plataforma {

std::string_view nanNegativo() { return "-nan"; }

// With SIGPIPE ignored, write gives EPIPE, the write fails and the program ends with its status
// for lost output rather than being killed by the signal.
void prepararSalida() { (void)std::signal(SIGPIPE, SIG_IGN); }

}  // namespace consola::plataforma
