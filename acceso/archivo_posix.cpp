#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "archivo.h"

namespace acceso {

namespace {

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

// As sshd's StrictModes: whoever else may write the file, or replace it in its folder, could set
// their own password. A sticky folder (such as /tmp) lets only the owner replace it.
Lectura permisos(const struct stat& archivo, const std::string& ruta) {
    constexpr mode_t kEscribenOtros = S_IWGRP | S_IWOTH;
    if ((archivo.st_mode & kEscribenOtros) != 0) {
        return Lectura::inseguro;
    }
    const auto barra = ruta.rfind('/');
    const std::string carpeta = barra == std::string::npos ? "."
                                : barra == 0               ? "/"
                                                           : ruta.substr(0, barra);
    struct stat datos {};
    if (stat(carpeta.c_str(), &datos) != 0) {
        return porError(errno);
    }
    if ((datos.st_mode & kEscribenOtros) != 0 && (datos.st_mode & S_ISVTX) == 0) {
        return Lectura::carpetaInsegura;
    }
    return Lectura::bien;
}

Lectura leer(int fd, const std::string& ruta, std::size_t limite, std::string& texto) {
    struct stat datos {};
    if (fstat(fd, &datos) != 0) {
        return Lectura::ilegible;
    }
    if (!S_ISREG(datos.st_mode)) {
        return Lectura::noNormal;
    }
    if (const Lectura r = permisos(datos, ruta); r != Lectura::bien) {
        return r;
    }
    // In pieces, so a settings file of a few lines costs a few lines, whatever the limit.
    texto.clear();
    char trozo[4096];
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

bool escribirTodo(int fd, std::string_view texto) {
    while (!texto.empty()) {
        const ssize_t n = write(fd, texto.data(), texto.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        texto.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::optional<std::string> carpetaDelPrograma() {
    char programa[4096];
    const ssize_t n = readlink("/proc/self/exe", programa, sizeof programa);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof programa) {
        return std::nullopt;
    }
    std::string ruta(programa, static_cast<std::size_t>(n));
    const auto barra = ruta.rfind('/');
    ruta.erase(barra == std::string::npos ? 0 : barra + 1);
    return ruta;
}

std::optional<std::string> rutaAjustes() {
    // A setuid or setgid copy must not read settings its caller chose.
    if (const char* ruta = secure_getenv("LOGIN_CONFIG"); ruta != nullptr && *ruta != '\0') {
        return std::string(ruta);
    }
    const auto carpeta = carpetaDelPrograma();
    return carpeta ? std::optional(*carpeta + "login.conf") : std::nullopt;
}

Lectura leerArchivo(const std::string& ruta, std::size_t limite, std::string& texto) {
    // Without waiting: a FIFO that nobody writes would hold a plain open for ever.
    const int fd = open(ruta.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return porError(errno);
    }
    const Lectura r = leer(fd, ruta, limite, texto);
    (void)close(fd);  // read-only: nothing is lost if closing fails
    return r;
}

bool escribirArchivo(const std::string& ruta, std::string_view texto) {
    for (int intento = 0; intento < 16; ++intento) {
        const auto temporal = nombreTemporal(ruta);
        if (!temporal) {
            return false;
        }
        const int fd = open(temporal->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            S_IRUSR | S_IWUSR);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return false;
        }
        bool bien = escribirTodo(fd, texto) && fsync(fd) == 0;
        bien = close(fd) == 0 && bien;
        bien = bien && rename(temporal->c_str(), ruta.c_str()) == 0;
        if (!bien) {
            (void)unlink(temporal->c_str());
        }
        return bien;
    }
    return false;
}

std::vector<std::string> argumentos(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace acceso
