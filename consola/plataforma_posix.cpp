#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "plataforma.h"

namespace consola::plataforma {

std::string_view nanNegativo() { return "-nan"; }

namespace {

std::FILE* flujo(Canal canal) { return canal == Canal::salida ? stdout : stderr; }

long leerEntrada(char* p, std::size_t n) {
    for (;;) {
        const ssize_t leidos = read(STDIN_FILENO, p, n);
        if (leidos >= 0 || errno != EINTR) {
            return leidos;
        }
    }
}

}  // namespace

bool escribir(Canal canal, std::string_view bytes) {
    // With SIGPIPE ignored, a write to a closed pipe fails like any other and the program ends
    // with its status for lost output rather than being killed by the signal.
    [[maybe_unused]] static const bool preparada = (std::signal(SIGPIPE, SIG_IGN), true);
    return std::fwrite(bytes.data(), 1, bytes.size(), flujo(canal)) == bytes.size();
}

bool vaciar(Canal canal, bool /*final*/) {
    return std::fflush(flujo(canal)) == 0 && std::ferror(flujo(canal)) == 0;
}

// Straight from the descriptor, not through stdin's buffer, which is never wiped.
lectura::Fuente& entrada() {
    static lectura::FuenteDescriptor fuente(leerEntrada);
    return fuente;
}

}  // namespace consola::plataforma
