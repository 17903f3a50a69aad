// A class's run in namespaces of its own on Linux: it cannot see or signal the comprobar that
// times it, its processes are few and all go with it, and it has a /tmp no other case saw.
#include "sistema/aparte_posix.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "sistema/aparte.h"
#include "sistema/orden.h"

namespace comprobar {

namespace {

bool escribirEn(const char* archivo, const char* texto) {
    const int fd = ::open(archivo, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const auto n = static_cast<ssize_t>(std::strlen(texto));
    const bool bien = ::write(fd, texto, static_cast<std::size_t>(n)) == n;
    ::close(fd);
    return bien;
}

[[noreturn]] void fallar(int aviso) {
    const int fallo = errno;
    (void)!::write(aviso, &fallo, sizeof fallo);
    ::_exit(127);
}

// The namespace's first process: it reaps whatever ends; once the program has, it says how
// and goes, and the system ends everything left in the namespace with it.
[[noreturn]] void primero(pid_t programa, int estado) {
    while (true) {
        int s = 0;
        const pid_t ido = ::waitpid(-1, &s, 0);
        if (ido == programa) {
            (void)!::write(estado, &s, sizeof s);
            ::_exit(0);
        }
        if (ido < 0 && errno != EINTR) {
            ::_exit(0);
        }
    }
}

// Mounts of its own: a /proc of its namespace only, a new /tmp, the hidden folders empty.
bool montar(const Apartado& a) {
    constexpr unsigned long kSinNada = MS_NOSUID | MS_NODEV | MS_NOEXEC;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("proc", "/proc", "proc", kSinNada, nullptr) != 0 ||
        ::mount("tmpfs", "/tmp", "tmpfs", MS_NOSUID | MS_NODEV, a.tmp.data()) != 0) {
        return false;
    }
    for (const char* o : a.ocultas) {
        if (::mount("tmpfs", o, "tmpfs", kSinNada | MS_RDONLY, "size=4k,mode=0555") != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

Apartado apartado(const std::vector<std::string>& ocultas, int estado) {
    Apartado a;
    const auto u = static_cast<unsigned>(::getuid());
    const auto g = static_cast<unsigned>(::getgid());
    (void)std::snprintf(a.usuarios.data(), a.usuarios.size(), "%u %u 1", u, u);
    (void)std::snprintf(a.grupos.data(), a.grupos.size(), "%u %u 1", g, g);
    (void)std::snprintf(a.tmp.data(), a.tmp.size(), "size=%zu,mode=1777", kTamanoPropio);
    for (const auto& o : ocultas) {
        a.ocultas.push_back(o.c_str());
    }
    a.estado = estado;
    return a;
}

bool apartarse(const Apartado& a, int aviso) {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWPID) != 0) {
        return false;
    }
    // The same user and group inside, so that comprobar still sees the run through /proc.
    // A class's comprobar is not dumpable, and then its /proc files are not its own to write:
    // for the moment of the writing only, and before anything of the run's has started.
    const int abierto = ::prctl(PR_GET_DUMPABLE);
    ::prctl(PR_SET_DUMPABLE, 1);
    const bool mapeado = escribirEn("/proc/self/setgroups", "deny") &&
                         escribirEn("/proc/self/uid_map", a.usuarios.data()) &&
                         escribirEn("/proc/self/gid_map", a.grupos.data());
    ::prctl(PR_SET_DUMPABLE, abierto);
    if (!mapeado) {
        fallar(aviso);
    }
    const pid_t inicial = ::_Fork();
    if (inicial < 0) {
        fallar(aviso);
    }
    if (inicial > 0) {
        // Only waits: it holds nothing of the run's open.
        ::close_range(3, ~0U, 0);
        int s = 0;
        while (::waitpid(inicial, &s, 0) < 0 && errno == EINTR) {
        }
        ::_exit(WIFEXITED(s) ? WEXITSTATUS(s) : 127);
    }
    const rlimit procesos{kProcesosPorCaso, kProcesosPorCaso};
    if (!montar(a) || ::setrlimit(RLIMIT_NPROC, &procesos) != 0) {
        fallar(aviso);
    }
    const pid_t programa = ::_Fork();
    if (programa < 0) {
        fallar(aviso);
    }
    if (programa == 0) {
        return true;
    }
    if (a.estado > 3) {
        ::close_range(3, static_cast<unsigned>(a.estado) - 1, 0);
    }
    ::close_range(static_cast<unsigned>(a.estado) + 1, ~0U, 0);
    primero(programa, a.estado);
}

int probarAparte() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return 3;
    }
    const Apartado a = apartado({}, fds[1]);
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::_exit(apartarse(a, fds[1]) ? 0 : 3);
    }
    ::close(fds[1]);
    int s = 0;
    while (hijo > 0 && ::waitpid(hijo, &s, 0) < 0 && errno == EINTR) {
    }
    int estado = -1;
    const bool dicho = ::read(fds[0], &estado, sizeof estado) == sizeof estado;
    ::close(fds[0]);
    return hijo > 0 && WIFEXITED(s) && WEXITSTATUS(s) == 0 && dicho && estado == 0 ? 0 : 3;
}

bool sePuedeApartar() {
    static const bool puede = probarAparte() == 0;
    return puede;
}

}  // namespace comprobar
