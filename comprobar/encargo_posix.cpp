// comprobar's own helper processes on Linux, and bubblewrap around a class's runs.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "arranque_posix.h"
#include "proceso.h"
#include "sistema.h"

namespace comprobar {

namespace {

// What bubblewrap is given for every run: no network nor any other namespace shared, no
// capabilities, the system read-only, a /dev and /proc of its own, and the folders where
// users and other runs keep their files hidden under empty ones.
std::vector<std::string> prefijoDe(const std::string& bwrap) {
    return {bwrap,
            "--die-with-parent",
            "--unshare-all",
            "--cap-drop",
            "ALL",
            "--ro-bind",
            "/",
            "/",
            "--dev",
            "/dev",
            "--proc",
            "/proc",
            "--tmpfs",
            "/tmp",
            "--tmpfs",
            "/var/tmp",
            "--tmpfs",
            "/home",
            "--tmpfs",
            "/root",
            "--tmpfs",
            "/run"};
}

// The hidden folder of a home that `archivo` is in, as /root/.pyenv holds an interpreter and
// all it runs; empty when there is none.
std::string carpetaDeInstalacion(const std::string& archivo) {
    for (const std::string_view casa : {"/root/", "/home/"}) {
        if (!archivo.starts_with(casa)) {
            continue;
        }
        // Past the user's own folder under /home.
        std::size_t inicio = casa.size();
        if (casa == "/home/") {
            inicio = archivo.find('/', inicio);
            if (inicio == std::string::npos) {
                return {};
            }
            ++inicio;
        }
        const auto fin = archivo.find('/', inicio);
        if (archivo.compare(inicio, 1, ".") == 0 && fin != std::string::npos) {
            return archivo.substr(0, fin);
        }
    }
    return {};
}

}  // namespace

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
    const int fallo =
        ::posix_spawnp(&pid, argv[0], &acciones, &atributos, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&acciones);
    posix_spawnattr_destroy(&atributos);
    if (fallo != 0) {
        problema = "no se pudo ejecutar «" + orden.argumentos[0] + "»: " + std::strerror(fallo);
        return std::nullopt;
    }
    return Encargo{pid};
}

std::optional<std::pair<std::size_t, int>> esperarEncargo(const std::vector<Encargo>& encargos,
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

void pararEncargos(const std::vector<Encargo>& encargos) {
    for (const auto& e : encargos) {
        ::kill(static_cast<pid_t>(e.id), SIGTERM);
    }
    for (const auto& e : encargos) {
        int estado = 0;
        while (::waitpid(static_cast<pid_t>(e.id), &estado, 0) < 0 && errno == EINTR) {
        }
    }
}

void cerrarseALosSuyos() {
    // Not dumpable: neither ptrace nor /proc/<pid>/fd or /mem, not even for root without
    // CAP_SYS_PTRACE, which bubblewrap drops. What it execs is dumpable again.
    (void)::prctl(PR_SET_DUMPABLE, 0);
}

std::size_t nucleos() {
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<std::size_t>(n) : 1;
}

bool errorEsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

Encierro encierroPosible() {
    std::string problema;
    const auto bwrap = ubicar("bwrap", problema);
    const std::string sinEncierro =
        ": los programas tienen red y pueden leer y escribir lo mismo que tú; solo los limitan "
        "el tiempo, la memoria y la salida, y su HOME es la carpeta de su caso.";
    if (!bwrap) {
        return {"", "Sin aislamiento (no está bubblewrap; instálalo: apt install bubblewrap)" +
                        sinEncierro};
    }
    // Tried as a run will use it: a system may have it and forbid the namespaces it needs.
    Orden prueba{prefijoDe(*bwrap), {}, {}};
    prueba.argumentos.insert(prueba.argumentos.end(), {"--", "/bin/true"});
    char plantilla[] = "/tmp/comprobar-bwrap-XXXXXX";
    const int fd = ::mkstemp(plantilla);
    std::optional<Encargo> e;
    if (fd >= 0) {
        ::close(fd);
        ::unlink(plantilla);
        e = encargar(prueba, plantilla, {}, problema);
    }
    std::optional<std::pair<std::size_t, int>> fin;
    while (e && !fin && !interrumpido()) {
        fin = esperarEncargo({*e}, std::chrono::seconds(1));
    }
    std::string porQue;
    (void)cimientos::leerArchivo(plantilla, 4096, porQue);
    ::unlink(plantilla);
    porQue.resize(std::min(porQue.size(), porQue.find('\n')));
    if (!fin || fin->second != 0) {
        return {"", "Sin aislamiento (bubblewrap no funciona aquí" +
                        (porQue.empty() ? std::string() : ": " + porQue) + ")" + sinEncierro};
    }
    return {*bwrap,
            "Aislamiento con bubblewrap: sin red; solo pueden escribir en un /tmp propio, que "
            "se borra al acabar (HOME es la carpeta de cada caso, dentro); no ven las carpetas "
            "personales, el /tmp de fuera ni la clase, ni pueden cambiar el resto."};
}

void encerrar(Orden& orden, const std::string& programa, const std::vector<std::string>& ocultas,
              const std::vector<std::string>& legibles) {
    if (programa.empty()) {
        return;
    }
    std::vector<std::string> r = prefijoDe(programa);
    for (const auto& o : ocultas) {
        r.insert(r.end(), {"--tmpfs", o});
    }
    // What it is given, read where it is; an interpreter installed in a hidden folder of a
    // home (pyenv, conda) with that whole folder.
    for (const auto& l : legibles) {
        r.insert(r.end(), {"--ro-bind", l, l});
        const auto instalado = carpetaDeInstalacion(l);
        if (!instalado.empty()) {
            r.insert(r.end(), {"--ro-bind", instalado, instalado});
        }
    }
    // The empty folders put over others are not a place to write either; only /tmp is, and
    // it goes with the run.
    for (const auto& vacia : {"/var/tmp", "/home", "/root", "/run"}) {
        r.insert(r.end(), {"--remount-ro", vacia});
    }
    for (const auto& o : ocultas) {
        r.insert(r.end(), {"--remount-ro", o});
    }
    r.insert(r.end(), {"--setenv", "TMPDIR", "/tmp", "--chdir", "/tmp", "--"});
    r.insert(r.end(), orden.argumentos.begin(), orden.argumentos.end());
    orden.argumentos = std::move(r);
    orden.carpeta.clear();
}

}  // namespace comprobar
