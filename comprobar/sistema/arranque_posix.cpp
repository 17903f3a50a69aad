// Starting a process on Linux: a fork (or a clone into a PID namespace of its own), the child's
// set-up in system calls only, then its program; a failure's errno comes back on a pipe that a
// successful exec closes.
#include "sistema/arranque_posix.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "sistema/procesos_posix.h"

namespace comprobar {

namespace {

// All that a process we start is given of our environment, and the one language every one of
// them speaks: whatever else the teacher or the learner has set (a token, a locale,
// PYTHONUNBUFFERED) neither reaches a stranger's program nor changes what a program writes.
// PATH finds the programs a run names; a run's HOME and a class's TMPDIR come from the order.
constexpr std::array<const char*, 3> kHeredadas = {"PATH", "TERM", "TMPDIR"};
constexpr std::string_view kIdioma = "LANG=C.UTF-8";

bool tuberia(Descriptor& lector, Descriptor& escritor) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return false;
    }
    lector = arriba(fds[0]);
    escritor = arriba(fds[1]);
    return lector.fd() >= 0 && escritor.fd() >= 0;
}

std::vector<char*> punteros(std::vector<std::string>& textos) {
    // The extra slot stays null and ends the array; with no texts it is the only one.
    std::vector<char*> r(textos.size() + 1, nullptr);
    std::transform(textos.begin(), textos.end(), r.begin(),
                   [](std::string& t) { return t.data(); });
    return r;
}

// Why a program could not be started, in words a learner can act on.
std::string porQueNoArranca(const std::string& programa, int fallo) {
    struct stat st {};
    const bool existe = ::stat(programa.c_str(), &st) == 0;
    switch (fallo) {
        case ENOEXEC:
            return "el sistema no sabe ejecutar «" + programa +
                   "»: si es un guion, di con qué se ejecuta (por ejemplo python3 " + programa +
                   ") o empiézalo con una línea #! que lo diga";
        case ENOENT:
            return existe ? "no existe el intérprete que nombra la primera línea (#!) de «" +
                                programa + "»"
                          : "no existe «" + programa + "»";
        case EACCES:
            return "no tienes permiso para ejecutar «" + programa + "»";
        default:
            return "no se pudo ejecutar «" + programa + "»: " + std::strerror(fallo);
    }
}

[[noreturn]] void fallar(int aviso) {
    const int fallo = errno;
    (void)!::write(aviso, &fallo, sizeof fallo);
    ::_exit(127);
}

// The first process of a run's PID namespace: it reaps whatever ends; once the program has, it
// says how and goes, and the system ends everything left in the namespace with it.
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

// What the child needs, all made before the fork: after it the child only makes system calls,
// the one safe thing in a copy of a process.
struct Preparado {
    const Puesto& puesto;
    int aviso;  // where the errno of a failure goes; closed by a successful exec
    int datos;  // what becomes its kDescriptorDeDatos (-1: none)
    const char* carpeta;
    std::size_t memoria;  // bytes of address space, 0 for no limit
    rlim_t cpu;           // seconds of processor time, 0 for no limit
    int estado;           // set apart: where its wait status goes (-1: not set apart)
    char* const* argv;
    char* const* envp;
};

// The three standard descriptors as `p` says. A terminal is opened after setsid, so that
// /dev/tty is the run's and never the user's; what is opened here is moved above 2 first, so
// that no dup2 lands on a source still to be taken.
bool ponerEstandar(const Puesto& p) {
    const bool falta = std::count(p.estandar.begin(), p.estandar.end(), -1) > 0;
    int comun = -1;
    if (p.terminal != nullptr) {
        comun = ::setsid() < 0 ? -1 : ::open(p.terminal, O_RDWR);
    } else if (falta) {
        comun = ::open("/dev/null", O_RDWR);
    }
    if ((p.terminal != nullptr || falta) &&
        (comun < 0 || (comun < 3 && (comun = ::fcntl(comun, F_DUPFD, 3)) < 0))) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int origen = p.estandar[static_cast<std::size_t>(i)];
        if (::dup2(origen >= 0 ? origen : comun, i) != i) {
            return false;
        }
    }
    return true;
}

// `datos` as kDescriptorDeDatos, open across the exec. The pipe of a failure, when it is that
// number, moves out of the way first.
bool ponerDatos(int datos, int& aviso) {
    if (datos < 0) {
        return true;
    }
    if (aviso == kDescriptorDeDatos) {
        const int movido = ::fcntl(aviso, F_DUPFD_CLOEXEC, kDescriptorDeDatos + 1);
        if (movido < 0) {
            return false;
        }
        aviso = movido;
    }
    // dup2 onto itself would leave it closed on exec.
    if (datos == kDescriptorDeDatos) {
        return ::fcntl(datos, F_SETFD, 0) == 0;
    }
    return ::dup2(datos, kDescriptorDeDatos) == kDescriptorDeDatos;
}

// Nothing open from `primero` on once the program runs: beyond the three standard descriptors,
// and its data's where it has them.
void cerrarLoDemas(int primero, int aviso) {
    if (::close_range(static_cast<unsigned>(primero), ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        // Kernels before 5.11 mark them one at a time.
        for (int i = primero; i < 65536; ++i) {
            if (i != aviso) {
                ::fcntl(i, F_SETFD, FD_CLOEXEC);
            }
        }
    }
}

// The limits we may give: never above what we have ourselves, which no child could raise.
bool limitar(int recurso, rlim_t blando, rlim_t duro) {
    rlimit nuestro{};
    if (::getrlimit(recurso, &nuestro) != 0) {
        return false;
    }
    const rlimit limite{std::min(blando, nuestro.rlim_max), std::min(duro, nuestro.rlim_max)};
    return ::setrlimit(recurso, &limite) == 0;
}

// The program's own set-up: its descriptors and folder, its limits, then the program. Only
// system calls, and never returns: it may run in a child that shares our memory until the exec.
[[noreturn]] void ejecutar(const Preparado& a) {
    int aviso = a.aviso;
    bool bien = ponerEstandar(a.puesto) && ponerDatos(a.datos, aviso);
    if (bien) {
        cerrarLoDemas(a.datos >= 0 ? kDescriptorDeDatos + 1 : 3, aviso);
    }
    bien = bien && (*a.carpeta == '\0' || ::chdir(a.carpeta) == 0);
    bien = bien && (a.memoria == 0 || limitar(RLIMIT_AS, a.memoria, a.memoria));
    // SIGXCPU at the limit; SIGKILL a second later, for one that catches it.
    bien = bien && (a.cpu == 0 || limitar(RLIMIT_CPU, a.cpu, a.cpu + 1));
    if (bien) {
        ::execve(a.argv[0], a.argv, a.envp);
    }
    fallar(aviso);
}

// Set apart, in the namespace's first process: at most kProcesosPorCaso processes (counted per
// user namespace: the run's and the few of ours), and the program in a child of its own. That
// child shares this one's memory until its exec (vfork): no copy of it made, none torn down;
// it only makes system calls, and all its signals are at their defaults already.
[[noreturn]] void apartarse(const Preparado& a) {
    const rlimit procesos{kProcesosPorCaso, kProcesosPorCaso};
    if (::setrlimit(RLIMIT_NPROC, &procesos) != 0) {
        fallar(a.aviso);
    }
    const pid_t programa = ::vfork();
    if (programa == 0) {
        ejecutar(a);
    }
    if (programa < 0) {
        fallar(a.aviso);
    }
    const int estado = a.estado;
    if (estado > 3) {
        ::close_range(3, static_cast<unsigned>(estado) - 1, 0);
    }
    ::close_range(static_cast<unsigned>(estado) + 1, ~0U, 0);
    primero(programa, estado);
}

// In the child: signals as a shell leaves them, set apart where asked, then the program.
[[noreturn]] void enElHijo(const Preparado& a) {
    struct sigaction porOmision {};
    porOmision.sa_handler = SIG_DFL;
    for (int senal = 1; senal < NSIG; ++senal) {
        ::sigaction(senal, &porOmision, nullptr);
    }
    sigset_t vacio;
    sigemptyset(&vacio);
    ::sigprocmask(SIG_SETMASK, &vacio, nullptr);
    // Where the system gives no namespace, it runs as any other run.
    if (a.estado >= 0) {
        apartarse(a);
    }
    ejecutar(a);
}

// A child as fork makes one, but the first process of a new PID namespace where the system
// gives one (`apartado` says so). A clone of our own, not glibc's fork: what it sets up for its
// own use after a fork the child, which only makes system calls and then execs, does not need.
// System V shared memory, semaphores and message queues of its own too: they outlive their
// processes, and would hold memory and marks for the next case; they go with its IPC namespace.
pid_t clonarAparte(bool& apartado) {
    const auto pid = static_cast<pid_t>(::syscall(SYS_clone, CLONE_NEWPID | CLONE_NEWIPC | SIGCHLD,
                                                  nullptr, nullptr, nullptr, nullptr));
    apartado = pid >= 0;
    return pid < 0 ? ::fork() : pid;
}

// A child that shares our memory until its exec (vfork): no copy of ours made for it nor torn
// down, and we wait for that exec anyway. Our signals are blocked meanwhile, so that no handler
// of ours runs in it, on our memory, before it has put them all back to their defaults.
pid_t compartido(const Preparado& p) {
    sigset_t todas, antes;
    sigfillset(&todas);
    ::sigprocmask(SIG_SETMASK, &todas, &antes);
    const pid_t pid = ::vfork();
    if (pid == 0) {
        enElHijo(p);
    }
    const int fallo = errno;
    ::sigprocmask(SIG_SETMASK, &antes, nullptr);
    errno = fallo;
    return pid;
}

// `datos` in a file of memory only, read from its start: nothing on any disk, no name in any
// folder. Where the system has none, a temporary file removed at once. Not open when neither
// can be written.
Descriptor enArchivo(const std::string& datos) {
    Descriptor r = arriba(::memfd_create("comprobar", MFD_CLOEXEC));
    if (r.fd() < 0) {
        std::error_code e;
        const auto carpeta = std::filesystem::temp_directory_path(e);
        std::string nombre = (e ? std::string("/tmp") : carpeta.string()) + "/comprobar-XXXXXX";
        r = arriba(::mkostemp(nombre.data(), O_CLOEXEC));
        if (r.fd() >= 0) {
            ::unlink(nombre.c_str());
        }
    }
    std::size_t hecho = 0;
    while (r.fd() >= 0 && hecho < datos.size()) {
        const ssize_t n = ::write(r.fd(), datos.data() + hecho, datos.size() - hecho);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            r.cerrar();
        } else {
            hecho += static_cast<std::size_t>(n);
        }
    }
    if (r.fd() >= 0 && ::lseek(r.fd(), 0, SEEK_SET) != 0) {
        r.cerrar();
    }
    return r;
}

// The errno the child sent, when its start failed: false once the exec closed the pipe.
bool leerFallo(int aviso, int& fallo) {
    ssize_t n = 0;
    while ((n = ::read(aviso, &fallo, sizeof fallo)) < 0 && errno == EINTR) {
    }
    return n == static_cast<ssize_t>(sizeof fallo);
}

}  // namespace

std::optional<Arrancado> arrancar(const Orden& orden, const Puesto& puesto, std::string& problema) {
    std::vector<std::string> argumentos = orden.argumentos;
    std::vector<std::string> entorno = entornoDelHijo(orden);
    const auto argv = punteros(argumentos);
    const auto envp = punteros(entorno);
    const std::string carpeta = orden.carpeta.string();
    Arrancado r;
    Descriptor aviso, avisoHijo, estadoHijo;
    const Descriptor datos = orden.datos.empty() ? Descriptor() : enArchivo(orden.datos);
    if (!tuberia(aviso, avisoHijo) || (orden.aparte && !tuberia(r.estado, estadoHijo)) ||
        (orden.aparte && ::fcntl(r.estado.fd(), F_SETFL, O_NONBLOCK) != 0) ||
        (!orden.datos.empty() && datos.fd() < 0)) {
        problema = std::string("no se pudo arrancar el programa: ") + std::strerror(errno);
        return std::nullopt;
    }
    const Preparado preparado{
        puesto,
        avisoHijo.fd(),
        datos.fd(),
        carpeta.c_str(),
        orden.memoria,
        segundosDeCpu(orden.cpu.count() > 0 ? orden.cpu + kCpuDeArranque : orden.cpu),
        orden.aparte ? estadoHijo.fd() : -1,
        argv.data(),
        envp.data()};
    r.pid = orden.aparte ? clonarAparte(r.aparte) : compartido(preparado);
    if (r.pid == 0) {
        enElHijo(preparado);
    }
    avisoHijo.cerrar();
    estadoHijo.cerrar();
    int fallo = r.pid < 0 ? errno : 0;
    if (r.pid > 0 && leerFallo(aviso.fd(), fallo)) {
        int estado = 0;
        while (::waitpid(r.pid, &estado, 0) < 0 && errno == EINTR) {
        }
    }
    if (fallo != 0) {
        problema = porQueNoArranca(orden.argumentos[0], fallo);
        return std::nullopt;
    }
    return r;
}

rlim_t segundosDeCpu(std::chrono::milliseconds cpu) {
    return static_cast<rlim_t>((cpu.count() + 999) / 1000);
}

void contarCpuDesdeAhora(const std::vector<pid_t>& procesos, std::chrono::milliseconds cpu) {
    const auto tics = ::sysconf(_SC_CLK_TCK);
    for (const pid_t pid : procesos) {
        // Its user and system time, the 14th and 15th fields, after the name in parentheses.
        const std::string stat = leerTexto("/proc/" + std::to_string(pid) + "/stat");
        const auto cierre = stat.rfind(')');
        rlimit antes{};
        if (cierre == std::string::npos || tics <= 0 ||
            ::prlimit(pid, RLIMIT_CPU, nullptr, &antes) != 0 || antes.rlim_cur == RLIM_INFINITY) {
            continue;
        }
        std::istringstream campos(stat.substr(cierre + 2));
        std::string campo;
        unsigned long long usuario = 0, sistema = 0;
        for (int i = 3; i < 14 && campos >> campo; ++i) {
        }
        if (!(campos >> usuario >> sistema)) {
            continue;
        }
        const auto usado =
            static_cast<rlim_t>((usuario + sistema + static_cast<unsigned long long>(tics) - 1) /
                                static_cast<unsigned long long>(tics));
        // Only a privileged process may raise a hard limit: the new one stays below the old.
        const rlim_t blando = std::min(usado + segundosDeCpu(cpu), antes.rlim_max - 1);
        const rlimit nuevo{blando, blando + 1};
        (void)::prlimit(pid, RLIMIT_CPU, &nuevo, nullptr);
    }
}

std::vector<std::string> entornoDelHijo(const Orden& orden) {
    std::vector<std::string> r{std::string(kIdioma)};
    for (const char* nombre : kHeredadas) {
        if (const char* valor = std::getenv(nombre)) {
            r.push_back(std::string(nombre) + "=" + valor);
        }
    }
    for (const auto& variable : orden.entorno) {
        const std::string& nombre = variable.first;
        std::erase_if(r, [&](const std::string& linea) {
            return linea.size() > nombre.size() && linea.starts_with(nombre) &&
                   linea[nombre.size()] == '=';
        });
        r.push_back(nombre + "=" + variable.second);
    }
    return r;
}

}  // namespace comprobar
