/*
 * Reads files whole with plain system calls and, on top of that, collects a process's children
 * from the text /proc gives for each of its threads. Nothing is kept between calls.
 */
#include "sistema/procesos_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

#include "sistema/descriptor_posix.h"

namespace comprobar {

// With the system's calls: a process that ends while its file is read makes the read fail,
// which a C++ stream would throw.
std::string leerTexto(const std::string& ruta, int& error) {
    const Descriptor fd(::open(ruta.c_str(), O_RDONLY | O_CLOEXEC));
    error = fd.fd() < 0 ? errno : 0;
    std::string r;
    std::array<char, 4096> bloque;
    ssize_t n = 0;
    // A failed open leaves `n` at 0: the loop is skipped and open's errno stays in `error`.
    while (fd.fd() >= 0 && (n = ::read(fd.fd(), bloque.data(), bloque.size())) > 0) {
        r.append(bloque.data(), static_cast<std::size_t>(n));
    }
    // Text read before the failure is still returned.
    if (n < 0) {
        error = errno;
    }
    return r;
}

std::string leerTexto(const std::string& ruta) {
    int error = 0;
    return leerTexto(ruta, error);
}

void anadirHijos(pid_t pid, std::vector<pid_t>& destino) {
    const std::string carpeta = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = ::opendir(carpeta.c_str());
    if (d == nullptr) {
        return;
    }
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.') {
            continue;
        }
        const std::string hijos = leerTexto(carpeta + "/" + e->d_name + "/children");
        const char* p = hijos.c_str();
        char* fin = nullptr;
        // strtol skips the blank before a number and leaves `fin` at `p` when no digits remain:
        // "12 34 " gives 12, then 34, then stops.
        for (long n = std::strtol(p, &fin, 10); fin != p; n = std::strtol(p, &fin, 10)) {
            destino.push_back(static_cast<pid_t>(n));
            p = fin;
        }
    }
    ::closedir(d);
}

}  // namespace comprobar
