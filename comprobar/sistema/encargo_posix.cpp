// comprobar's own helper processes on Linux.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "sistema/arranque_posix.h"
#include "sistema/encargo.h"
#include "sistema/procesos_posix.h"
#include "sistema/senales.h"

namespace comprobar {

std::optional<Encargo> encargar(const Orden& orden, const std::filesystem::path& salida,
                                const std::filesystem::path& error, std::string& problema) {
    const std::string archivo = salida.string();
    const std::string archivoError = error.string();
    const std::string carpeta = orden.carpeta.string();
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&acciones, 1, archivo.c_str(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (archivoError.empty()) {
        posix_spawn_file_actions_adddup2(&acciones, 1, 2);
    } else {
        posix_spawn_file_actions_addopen(&acciones, 2, archivoError.c_str(),
                                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    }
    posix_spawn_file_actions_addclosefrom_np(&acciones, 3);
    if (!carpeta.empty()) {
        posix_spawn_file_actions_addchdir_np(&acciones, carpeta.c_str());
    }
    posix_spawnattr_t atributos;
    posix_spawnattr_init(&atributos);
    sigset_t vacio, todas;
    sigemptyset(&vacio);
    sigfillset(&todas);
    posix_spawnattr_setsigmask(&atributos, &vacio);
    posix_spawnattr_setsigdefault(&atributos, &todas);
    posix_spawnattr_setflags(&atributos, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::vector<std::string> argumentos = orden.argumentos;
    std::vector<std::string> entorno = entornoDelHijo(orden);
    const auto argv = punteros(argumentos);
    const auto envp = punteros(entorno);
    pid_t pid = 0;
    // posix_spawn takes no limit for the child: ours is lowered for the moment of the start,
    // and the child keeps it (only the soft one: ours comes back whole).
    rlimit nuestro{};
    const bool limitar = orden.memoria > 0 && ::getrlimit(RLIMIT_AS, &nuestro) == 0;
    if (limitar) {
        const rlimit suyo{std::min<rlim_t>(orden.memoria, nuestro.rlim_max), nuestro.rlim_max};
        ::setrlimit(RLIMIT_AS, &suyo);
    }
    const int fallo =
        ::posix_spawnp(&pid, argv[0], &acciones, &atributos, argv.data(), envp.data());
    if (limitar) {
        ::setrlimit(RLIMIT_AS, &nuestro);
    }
    posix_spawn_file_actions_destroy(&acciones);
    posix_spawnattr_destroy(&atributos);
    if (fallo != 0) {
        problema = "no se pudo ejecutar «" + orden.argumentos[0] + "»: " + std::strerror(fallo);
        return std::nullopt;
    }
    return Encargo{pid};
}

std::optional<std::pair<std::size_t, int>> aguardarEncargo(const std::vector<Encargo>& encargos,
                                                           std::chrono::milliseconds plazo) {
    const auto hasta = std::chrono::steady_clock::now() + plazo;
    while (!interrumpido()) {
        int estado = 0;
        const pid_t ido = ::waitpid(-1, &estado, WNOHANG);
        if (ido <= 0) {
            if (std::chrono::steady_clock::now() >= hasta) {
                return std::nullopt;
            }
            // A short nap between looks: a signal cuts it short.
            const timespec siesta{0, 5'000'000};
            ::nanosleep(&siesta, nullptr);
            continue;
        }
        // Anything else that ends here is left behind by a run that was stopped: reaped.
        const auto i = std::find_if(encargos.begin(), encargos.end(),
                                    [&](const Encargo& e) { return e.id == ido; });
        if (i != encargos.end()) {
            return std::pair{static_cast<std::size_t>(i - encargos.begin()),
                             WIFEXITED(estado) ? WEXITSTATUS(estado) : -1};
        }
    }
    return std::nullopt;
}

namespace {

void esperar(pid_t pid) {
    int estado = 0;
    while (::waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

void pararEncargos(const std::vector<Encargo>& encargos) {
    // What each started comes back to comprobar when it goes: bubblewrap's first process
    // inside, whose namespace ends with it, a moment after bubblewrap itself.
    std::vector<pid_t> suyos;
    for (const auto& e : encargos) {
        anadirHijos(static_cast<pid_t>(e.id), suyos);
        ::kill(static_cast<pid_t>(e.id), SIGTERM);
    }
    for (const auto& e : encargos) {
        esperar(static_cast<pid_t>(e.id));
    }
    // Waited for too, so that nothing of a run outlives comprobar. Only a child of ours is
    // stopped: its number cannot have gone to another process until it is waited for.
    for (const pid_t pid : suyos) {
        int estado = 0;
        if (::waitpid(pid, &estado, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            esperar(pid);
        }
    }
}

void cerrarseALosSuyos() {
    // Not dumpable: neither ptrace nor /proc/<pid>/fd or /mem, not even for root without
    // CAP_SYS_PTRACE, which bubblewrap drops. What it execs is dumpable again.
    (void)::prctl(PR_SET_DUMPABLE, 0);
}

}  // namespace comprobar
