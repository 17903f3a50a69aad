/*
 * Reads and writes whole files through descriptors and finds the program's folder through /proc.
 * leerArchivo opens the file, takes fstat of that descriptor and hands both to leerAbierto, so the
 * type checked is that of the very file being read. The functions that take a descriptor leave it
 * open; the one that opened it closes it.
 */
#include "sistema_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace cimientos {

Lectura porError(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return Lectura::falta;
        case EACCES:
        case EPERM:
            return Lectura::prohibida;
        case ELOOP:
            return Lectura::bucle;
        default:
            return Lectura::ilegible;
    }
}

int abrirParaLeer(const std::string& ruta) {
    return open(ruta.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// On noNormal, texto is left as it was; on a read error it may hold the part already read.
Lectura leerAbierto(int fd, const struct stat& datos, std::size_t limite, std::string& texto) {
    if (!S_ISREG(datos.st_mode)) {
        return Lectura::noNormal;
    }
    // In pieces, so a file of a few lines costs a few lines, whatever the limit.
    texto.clear();
    char trozo[4096];
    // Reading goes on until the limit is passed, not just reached, so a file of exactly limite
    // bytes is accepted. With a limit of 10, a longer file stops the loop after one piece, however
    // long it is.
    while (texto.size() <= limite) {
        const ssize_t n = read(fd, trozo, sizeof trozo);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Lectura::ilegible;
        }
        texto.append(trozo, static_cast<std::size_t>(n));
    }
    return texto.size() > limite ? Lectura::grande : Lectura::bien;
}

bool escribirArchivo(const std::string& ruta, std::string_view texto) {
    const int fd = open(ruta.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    const bool bien = escribirTodo(fd, texto);
    // close comes first in the expression so that the descriptor is released even after a failed
    // write; an error it reports also makes the result false.
    return close(fd) == 0 && bien;
}

bool escribirTodo(int fd, std::string_view texto) {
    while (!texto.empty()) {
        const ssize_t n = write(fd, texto.data(), texto.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        // write may take fewer bytes than asked, so the loop goes on with what is left.
        texto.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

Lectura leerArchivo(const std::string& ruta, std::size_t limite, std::string& texto) {
    const int fd = abrirParaLeer(ruta);
    if (fd < 0) {
        return porError(errno);
    }
    struct stat datos {};
    const Lectura r =
        fstat(fd, &datos) != 0 ? Lectura::ilegible : leerAbierto(fd, datos, limite, texto);
    (void)close(fd);  // read-only: nothing is lost if closing fails
    return r;
}

std::optional<std::string> carpetaDelPrograma() {
    char programa[4096];
    const ssize_t n = readlink("/proc/self/exe", programa, sizeof programa);
    // readlink adds no terminator and cuts a long path without an error, so a full buffer is
    // treated as a cut one.
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof programa) {
        return std::nullopt;
    }
    std::string ruta(programa, static_cast<std::size_t>(n));
    const auto barra = ruta.rfind('/');
    // The slash is kept: "/opt/x/prog" becomes "/opt/x/".
    ruta.erase(barra == std::string::npos ? 0 : barra + 1);
    return ruta;
}

std::vector<std::string> argumentos(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace cimientos
