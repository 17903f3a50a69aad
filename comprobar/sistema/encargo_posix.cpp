// comprobar's own helper processes on Linux.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "sistema/arranque_posix.h"
#include "sistema/descriptor_posix.h"
#include "sistema/encargo.h"
#include "sistema/procesos_posix.h"
#include "sistema/senales.h"
#include "sistema/ubicar.h"

namespace comprobar {

namespace {

Descriptor nuevo(const std::filesystem::path& archivo) {
    return arriba(
        ::open(archivo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
}

}  // namespace

std::optional<Encargo> encargar(const Orden& orden, const std::filesystem::path& salida,
                                const std::filesystem::path& error, std::string& problema) {
    Orden buscada = orden;
    // A bare name is looked for on PATH, as a shell would.
    if (buscada.argumentos[0].find('/') == std::string::npos) {
        std::string sinUso;
        buscada.argumentos[0] = ubicar(orden.argumentos[0], sinUso).value_or(orden.argumentos[0]);
    }
    const Descriptor archivo = nuevo(salida);
    const Descriptor archivoError = error.empty() ? Descriptor() : nuevo(error);
    if (archivo.fd() < 0 || (!error.empty() && archivoError.fd() < 0)) {
        problema = "no se pudo ejecutar «" + orden.argumentos[0] + "»: " + std::strerror(errno);
        return std::nullopt;
    }
    Puesto puesto;
    puesto.estandar = {-1, archivo.fd(), error.empty() ? archivo.fd() : archivoError.fd()};
    const auto arrancado = arrancar(buscada, puesto, problema);
    if (!arrancado) {
        return std::nullopt;
    }
    return Encargo{arrancado->pid};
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
