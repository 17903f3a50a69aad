// A class's runs apart on Linux: the comprobar a class starts takes user and mount namespaces
// of its own once, and gives each run a PID namespace below it, so that the run cannot see or
// signal it, has few processes, and all of them go when it ends.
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
#include "sistema/arranque_posix.h"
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

int probarAparte() {
    // This process is the probe's alone and ends here: it enters the namespaces itself.
    if (!entrar()) {
        return 3;
    }
    // A run set apart as a class's will be, of a program that is surely there: ours.
    Orden orden{{"/proc/self/exe", "--ayuda"}, {}, {}};
    orden.aparte = true;
    std::string problema;
    const auto arrancado = arrancar(orden, {}, problema);
    if (!arrancado || !arrancado->aparte) {
        return 3;
    }
    int s = 0;
    while (::waitpid(arrancado->pid, &s, 0) < 0 && errno == EINTR) {
    }
    int estado = -1;
    const bool dicho = ::read(arrancado->estado.fd(), &estado, sizeof estado) == sizeof estado;
    return WIFEXITED(s) && WEXITSTATUS(s) == 0 && dicho && estado == 0 ? 0 : 3;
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
