// A class's runs apart on Linux: the comprobar a class starts takes user and mount namespaces
// of its own once, and gives each run a PID namespace below it, so that the run cannot see or
// signal it, has few processes, and all of them go when it ends.
#include "sistema/aparte_posix.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "sistema/aparte.h"
#include "sistema/orden.h"

namespace comprobar {

namespace {

bool escribirEn(const char* archivo, const std::string& texto) {
    const int fd = ::open(archivo, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool bien = ::write(fd, texto.data(), texto.size()) == static_cast<ssize_t>(texto.size());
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

// The user and mount namespaces, the same user and group inside, so that comprobar still
// sees its runs through /proc and its files stay its own.
bool entrar() {
    const std::string usuario = std::to_string(::getuid()), grupo = std::to_string(::getgid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        return false;
    }
    // A class's comprobar is not dumpable, and then its /proc files are not its own to write:
    // for the moment of the writing only, before any run has started.
    const int abierto = ::prctl(PR_GET_DUMPABLE);
    ::prctl(PR_SET_DUMPABLE, 1);
    const bool mapeado = escribirEn("/proc/self/setgroups", "deny") &&
                         escribirEn("/proc/self/uid_map", usuario + " " + usuario + " 1") &&
                         escribirEn("/proc/self/gid_map", grupo + " " + grupo + " 1");
    ::prctl(PR_SET_DUMPABLE, abierto);
    return mapeado;
}

}  // namespace

pid_t clonarAparte() {
    // A clone of our own, not glibc's fork: what it sets up for its own use after a fork the
    // child, which only makes system calls and then execs, does not need. System V shared
    // memory, semaphores and message queues of its own too: they outlive their processes, and
    // would hold memory and marks for the next case; they go with its IPC namespace.
    const auto pid = static_cast<pid_t>(::syscall(SYS_clone, CLONE_NEWPID | CLONE_NEWIPC | SIGCHLD,
                                                  nullptr, nullptr, nullptr, nullptr));
    return pid < 0 ? ::fork() : pid;
}

void apartarse(int estado, int aviso) {
    // Counted per user namespace: the processes of this run, and the few of ours.
    const rlimit procesos{kProcesosPorCaso, kProcesosPorCaso};
    if (::setrlimit(RLIMIT_NPROC, &procesos) != 0) {
        fallar(aviso);
    }
    const pid_t programa = ::_Fork();
    if (programa < 0) {
        fallar(aviso);
    }
    if (programa == 0) {
        return;
    }
    if (estado > 3) {
        ::close_range(3, static_cast<unsigned>(estado) - 1, 0);
    }
    ::close_range(static_cast<unsigned>(estado) + 1, ~0U, 0);
    primero(programa, estado);
}

int probarAparte() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return 3;
    }
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        if (!entrar()) {
            ::_exit(3);
        }
        const pid_t inicial = clonarAparte();
        if (inicial == 0) {
            apartarse(fds[1], fds[1]);
            ::_exit(::getppid() == 1 ? 0 : 3);
        }
        int s = 0;
        while (inicial > 0 && ::waitpid(inicial, &s, 0) < 0 && errno == EINTR) {
        }
        ::_exit(inicial > 0 && WIFEXITED(s) ? WEXITSTATUS(s) : 3);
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

bool entrarAparte() {
    // Asked for only where the class found it works (probarAparte, in the same sandbox): a
    // namespace entered whose user could not be mapped would leave this process no one.
    static const bool dentro = entrar();
    return dentro;
}

bool ocultar(const std::string& carpeta) {
    return ::mount("tmpfs", carpeta.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC | MS_RDONLY,
                   "size=4k,mode=0555") == 0;
}

}  // namespace comprobar
