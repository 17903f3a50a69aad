#include "sistema/espera_posix.h"

#include <dirent.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sistema/descriptor_posix.h"
#include "sistema/procesos_posix.h"

namespace comprobar {

namespace {

// System calls that wait on one descriptor, their first argument (x86-64 numbers).
constexpr std::array<long, 5> kLeer = {0, 17, 19, 295, 327};  // read, pread64, readv, preadv{,2}
// Those that wait on several.
constexpr long kPoll = 7, kPpoll = 271, kSelect = 23, kPselect = 270;
constexpr std::array<long, 3> kEpoll = {232, 281, 441};  // epoll_wait, epoll_pwait{,2}
// The most descriptors of a poll or select read from its memory: more than any program at a
// terminal waits on.
constexpr unsigned long kMasVigilados = 65536;
// An epoll instance may watch another; this deep at most.
constexpr int kEpollDentro = 4;

bool esLaTerminal(const std::string& ruta, dev_t terminal) {
    struct stat st {};
    // /dev/tty is the same terminal for a program of that session.
    return ::stat(ruta.c_str(), &st) == 0 && S_ISCHR(st.st_mode) &&
           (st.st_rdev == terminal || st.st_rdev == makedev(5, 0));
}

template <std::size_t N>
bool entre(const std::array<long, N>& llamadas, long numero) {
    return std::find(llamadas.begin(), llamadas.end(), numero) != llamadas.end();
}

// `n` bytes of the memory of `proceso` at `direccion`; nothing, and `error` said, when they
// cannot be read.
std::optional<std::string> leerMemoria(const std::string& proceso, unsigned long direccion,
                                       std::size_t n, int& error) {
    const Descriptor fd(::open((proceso + "/mem").c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.fd() < 0) {
        error = errno;
        return std::nullopt;
    }
    std::string r(n, '\0');
    const ssize_t leido = ::pread(fd.fd(), r.data(), n, static_cast<off_t>(direccion));
    error = leido < 0 ? errno : 0;
    if (leido != static_cast<ssize_t>(n)) {
        return std::nullopt;
    }
    return r;
}

bool esEpoll(const std::string& ruta) {
    std::array<char, 64> destino{};
    const ssize_t n = ::readlink(ruta.c_str(), destino.data(), destino.size());
    return n > 0 && std::string_view(destino.data(), static_cast<std::size_t>(n)) ==
                        "anon_inode:[eventpoll]";
}

// The descriptors epoll instance `epfd` of `proceso` watches for input, through those it
// watches that are instances too.
std::optional<std::vector<int>> deEpoll(const std::string& proceso, int epfd, int hondo,
                                        int& error) {
    const std::string texto = leerTexto(proceso + "/fdinfo/" + std::to_string(epfd), error);
    if (texto.empty()) {
        return std::nullopt;
    }
    std::vector<int> r;
    for (const int fd : vigiladosPorEpoll(texto)) {
        if (hondo < kEpollDentro && esEpoll(proceso + "/fd/" + std::to_string(fd))) {
            int otro = 0;
            if (const auto dentro = deEpoll(proceso, fd, hondo + 1, otro)) {
                r.insert(r.end(), dentro->begin(), dentro->end());
            }
        } else {
            r.push_back(fd);
        }
    }
    return r;
}

// The descriptors thread `l` waits to read in a poll, select or epoll call; nothing, and
// `error` said, when they cannot be read.
std::optional<std::vector<int>> vigilados(const std::string& proceso, const Llamada& l,
                                          int& error) {
    const auto& a = l.argumentos;
    if (entre(kEpoll, l.numero)) {
        return deEpoll(proceso, static_cast<int>(a[0]), 0, error);
    }
    if (l.numero == kPoll || l.numero == kPpoll) {
        const auto bytes = leerMemoria(proceso, a[0], std::min(a[1], kMasVigilados) * 8, error);
        return bytes ? std::optional(vigiladosPorPoll(*bytes)) : std::nullopt;
    }
    // select's: the descriptors below the first argument, the set read the second.
    const std::size_t cuantos = std::min(a[0], kMasVigilados);
    if (a[1] == 0) {
        return std::vector<int>{};
    }
    const auto bytes = leerMemoria(proceso, a[1], (cuantos + 7) / 8, error);
    return bytes ? std::optional(vigiladosPorSelect(*bytes, cuantos)) : std::nullopt;
}

// A thread of `proceso` asleep in a wait on several descriptors, `linea` its syscall file as
// read: reading the terminal when it is among them.
Hilo vigilando(const std::string& proceso, const std::string& tarea, const Llamada& l,
               const std::string& linea, dev_t terminal) {
    int error = 0;
    const auto fds = vigilados(proceso, l, error);
    if (!fds) {
        // Gone meanwhile, or a system that will not show it.
        return error == EACCES || error == EPERM ? Hilo::sinPermiso : Hilo::quieto;
    }
    // What it waits on is known only if it waited in that call all along.
    if (leerTexto(tarea + "/syscall") != linea) {
        return Hilo::ocupado;
    }
    return std::any_of(fds->begin(), fds->end(),
                       [&](int fd) {
                           return esLaTerminal(proceso + "/fd/" + std::to_string(fd), terminal);
                       })
               ? Hilo::leyendoTerminal
               : Hilo::quieto;
}

}  // namespace

std::vector<int> vigiladosPorEpoll(std::string_view fdinfo) {
    std::vector<int> r;
    const std::string texto(fdinfo);
    for (std::size_t i = texto.find("tfd:"); i != std::string::npos;
         i = texto.find("tfd:", i + 1)) {
        char* fin = nullptr;
        const long fd = std::strtol(texto.c_str() + i + 4, &fin, 10);
        const auto eventos = texto.find("events:", i);
        if (eventos == std::string::npos) {
            break;
        }
        const unsigned long mascara = std::strtoul(texto.c_str() + eventos + 7, nullptr, 16);
        if ((mascara & (EPOLLIN | EPOLLPRI | EPOLLRDNORM)) != 0 && fd >= 0) {
            r.push_back(static_cast<int>(fd));
        }
    }
    return r;
}

std::vector<int> vigiladosPorPoll(std::string_view bytes) {
    std::vector<int> r;
    for (std::size_t i = 0; i + sizeof(pollfd) <= bytes.size(); i += sizeof(pollfd)) {
        pollfd p{};
        std::memcpy(&p, bytes.data() + i, sizeof p);
        if (p.fd >= 0 && (p.events & (POLLIN | POLLPRI | POLLRDNORM | POLLRDBAND)) != 0) {
            r.push_back(p.fd);
        }
    }
    return r;
}

std::vector<int> vigiladosPorSelect(std::string_view bytes, std::size_t cuantos) {
    std::vector<int> r;
    for (std::size_t fd = 0; fd < cuantos && fd / 8 < bytes.size(); ++fd) {
        // An fd_set's words are little-endian on the systems whose numbers are above.
        const unsigned byte = static_cast<unsigned char>(bytes[fd / 8]);
        if ((byte >> (fd % 8) & 1U) != 0) {
            r.push_back(static_cast<int>(fd));
        }
    }
    return r;
}

std::optional<Llamada> leerLlamada(std::string_view texto) {
    const std::string linea(texto);
    const char* p = linea.c_str();
    char* fin = nullptr;
    Llamada r;
    r.numero = std::strtol(p, &fin, 10);
    if (fin == p) {
        return std::nullopt;  // "running"
    }
    for (auto& argumento : r.argumentos) {
        p = fin;
        argumento = std::strtoul(p, &fin, 16);
        if (fin == p) {
            break;  // blocked outside a call: no arguments
        }
    }
    return r;
}

Hilo estadoDelHilo(pid_t pid, pid_t hilo, dev_t terminal) {
    const std::string proceso = "/proc/" + std::to_string(pid);
    const std::string tarea = proceso + "/task/" + std::to_string(hilo);
    const std::string stat = leerTexto(tarea + "/stat");
    const auto cierre = stat.rfind(')');
    if (cierre == std::string::npos || cierre + 2 >= stat.size()) {
        return Hilo::quieto;  // gone
    }
    const char estado = stat[cierre + 2];
    if (estado == 'Z' || estado == 'X' || estado == 'T' || estado == 't') {
        return Hilo::quieto;
    }
    if (estado != 'S') {
        return Hilo::ocupado;
    }
    int error = 0;
    const std::string texto = leerTexto(tarea + "/syscall", error);
    if (texto.empty()) {
        // Gone meanwhile, or a system that will not show it.
        return error == EACCES || error == EPERM ? Hilo::sinPermiso : Hilo::quieto;
    }
    const auto llamada = leerLlamada(texto);
    if (!llamada) {
        return Hilo::ocupado;
    }
    if (entre(kLeer, llamada->numero)) {
        return esLaTerminal(proceso + "/fd/" + std::to_string(llamada->argumentos[0]), terminal)
                   ? Hilo::leyendoTerminal
                   : Hilo::quieto;
    }
    if (entre(kEpoll, llamada->numero) || llamada->numero == kPoll || llamada->numero == kPpoll ||
        llamada->numero == kSelect || llamada->numero == kPselect) {
        return vigilando(proceso, tarea, *llamada, texto, terminal);
    }
    return Hilo::quieto;
}

Espera mirarHilos(const std::vector<pid_t>& procesos, dev_t terminal) {
    Espera r;
    for (const pid_t pid : procesos) {
        DIR* d = ::opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
        if (d == nullptr) {
            continue;
        }
        while (const dirent* t = ::readdir(d)) {
            if (t->d_name[0] == '.') {
                continue;
            }
            switch (estadoDelHilo(pid, static_cast<pid_t>(std::strtol(t->d_name, nullptr, 10)),
                                  terminal)) {
                case Hilo::ocupado:
                    r.ocupado = true;
                    break;
                case Hilo::leyendoTerminal:
                    r.leyendo = true;
                    break;
                case Hilo::sinPermiso:
                    r.sinPermiso = true;
                    break;
                case Hilo::quieto:
                    break;
            }
        }
        ::closedir(d);
    }
    return r;
}

}  // namespace comprobar
