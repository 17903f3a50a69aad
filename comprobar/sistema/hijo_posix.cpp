// A run on Linux: the program at a pseudo-terminal of ours, seen waiting through /proc.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "sistema.h"
#include "sistema/arranque_posix.h"
#include "sistema/descriptor_posix.h"
#include "sistema/espera_posix.h"
#include "sistema/hijo.h"
#include "sistema/procesos_posix.h"
#include "sistema/senales.h"

namespace comprobar {

namespace {

bool tuberia(Descriptor& lector, Descriptor& escritor) {
    int fds[2];
    // Only our end waits for nothing: the program's, blocking as any standard error is, loses
    // no write when the pipe is full.
    if (::pipe2(fds, O_CLOEXEC) != 0 || ::fcntl(fds[0], F_SETFL, O_NONBLOCK) != 0) {
        return false;
    }
    lector = arriba(fds[0]);
    escritor = arriba(fds[1]);
    return lector.fd() >= 0 && escritor.fd() >= 0;
}

// The terminal's characters. Canonical mode gives the end of input (kFin at the start of a
// line), and kFin after part of a line hands that part over at once, which is how a line
// longer than the terminal's line buffer gets through. kLiteral takes the byte after it as it
// is; erase, kill and the rest all become kApagado, which, like the two others, is typed
// after a kLiteral wherever a line holds it. So every byte of a line arrives unchanged.
constexpr char kFin = '\x04';
constexpr char kLiteral = '\x16';
constexpr char kApagado = '\x7f';
// The most of a line typed without handing it over: well inside the 4 KiB line buffer.
constexpr std::size_t kTrozo = 1024;

bool ponerModo(int esclavo) {
    termios t{};
    if (::tcgetattr(esclavo, &t) != 0) {
        return false;
    }
    t.c_iflag = 0;  // no CR/LF translation, no flow control, nothing stripped
    t.c_oflag = 0;  // output goes out as written
    t.c_cflag = (t.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8 | CREAD;
    // No echo: what is typed is not the program's output. No signals.
    t.c_lflag = ICANON | IEXTEN;
    std::fill(std::begin(t.c_cc), std::end(t.c_cc), static_cast<cc_t>(kApagado));
    t.c_cc[VEOF] = static_cast<cc_t>(kFin);
    t.c_cc[VLNEXT] = static_cast<cc_t>(kLiteral);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    winsize tamano{};
    tamano.ws_row = 24;
    tamano.ws_col = 80;
    return ::tcsetattr(esclavo, TCSANOW, &t) == 0 && ::ioctl(esclavo, TIOCSWINSZ, &tamano) == 0;
}

// A new pseudo-terminal: our end, an end of the program's side that we keep (it tells what
// is typed and not yet read, and keeps the terminal alive while output is read), and its name.
bool terminalNueva(Descriptor& maestro, Descriptor& esclavo, std::string& nombre) {
    maestro = arriba(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    std::array<char, 128> texto{};
    if (maestro.fd() < 0 || ::grantpt(maestro.fd()) != 0 || ::unlockpt(maestro.fd()) != 0 ||
        ::ptsname_r(maestro.fd(), texto.data(), texto.size()) != 0) {
        return false;
    }
    nombre = texto.data();
    esclavo = arriba(::open(nombre.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    return esclavo.fd() >= 0 && ponerModo(esclavo.fd());
}

// Reads all that `fd` holds now into `destino`; false at its end.
bool leerDisponible(int fd, std::string& destino, std::size_t& llegados) {
    std::array<char, 65536> bloque;
    while (true) {
        const ssize_t n = ::read(fd, bloque.data(), bloque.size());
        if (n > 0) {
            guardar(destino, llegados, bloque.data(), static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // A terminal's end reads EIO once no one holds the other: an end too.
            return n < 0 && errno == EAGAIN;
        }
    }
}

// Every process below comprobar: the run's, since one runs at a time. As a subreaper,
// comprobar gets back whatever lost its parent, so a process that left the run's session or
// group is among them too.
std::vector<pid_t> descendientes() {
    std::vector<pid_t> r;
    anadirHijos(::getpid(), r);
    for (std::size_t i = 0; i < r.size(); ++i) {
        anadirHijos(r[i], r);
    }
    return r;
}

}  // namespace

struct Hijo::Estado {
    // `estadoAparte`: where a run set apart says how its program ended.
    Descriptor maestro, esclavo, error, proceso, estadoAparte;
    pid_t pid = 0;
    dev_t terminal = 0;
    int estado = 0;
    bool terminado = false;
    bool veo = true;
    bool sinEntrada = false;           // it stopped reading: typing goes nowhere
    bool quiereEscribir = false;       // the last typing found no room
    std::chrono::milliseconds cpu{0};  // its processor time from the first wait on
    bool haEsperado = false;           // a wait for input has been seen
};

Hijo::Hijo(std::unique_ptr<Estado> e) : e_(std::move(e)) {}

Hijo::~Hijo() { parar(); }

std::unique_ptr<Hijo> Hijo::lanzar(const Orden& orden, std::string& problema) {
    auto e = std::make_unique<Estado>();
    std::string nombre;
    Descriptor errorHijo;
    if (!terminalNueva(e->maestro, e->esclavo, nombre) || !tuberia(e->error, errorHijo)) {
        problema =
            std::string("no se pudo preparar la terminal del programa: ") + std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    ::fstat(e->esclavo.fd(), &st);
    e->terminal = st.st_rdev;

    Puesto puesto;
    puesto.estandar[2] = errorHijo.fd();
    puesto.terminal = nombre.c_str();
    auto arrancado = arrancar(orden, puesto, problema);
    if (!arrancado) {
        return nullptr;
    }
    e->pid = arrancado->pid;
    e->cpu = orden.cpu;
    e->estadoAparte = std::move(arrancado->estado);
    // Through syscall: glibc 2.36's header declares pidfd_open without C linkage for C++.
    e->proceso = arriba(static_cast<int>(::syscall(SYS_pidfd_open, e->pid, 0)));
    return std::unique_ptr<Hijo>(new Hijo(std::move(e)));
}

bool Hijo::pausasCiertas() const { return e_->veo; }

int abrirTeclado() { return 2; }

void Hijo::recoger(std::chrono::microseconds plazo, Resultado& r) {
    std::array<pollfd, 3> fds{};
    nfds_t n = 0;
    fds[n++] = {e_->maestro.fd(), static_cast<short>(POLLIN | (e_->quiereEscribir ? POLLOUT : 0)),
                0};
    if (e_->error.fd() >= 0) {
        fds[n++] = {e_->error.fd(), POLLIN, 0};
    }
    if (!e_->terminado && e_->proceso.fd() >= 0) {
        fds[n++] = {e_->proceso.fd(), POLLIN, 0};
    }
    if (plazo.count() > 0) {
        const auto s = std::chrono::duration_cast<std::chrono::seconds>(plazo);
        const timespec demora{static_cast<time_t>(s.count()),
                              static_cast<long>((plazo - s).count()) * 1000};
        ::ppoll(fds.data(), n, &demora, nullptr);
    }
    // A read of our end that finds nothing first hands over what the program's side still
    // holds, so once the program waits, all it wrote is read here.
    leerDisponible(e_->maestro.fd(), r.salida, r.llegados);
    if (e_->error.fd() >= 0 && !leerDisponible(e_->error.fd(), r.error, r.llegadosError)) {
        e_->error.cerrar();
    }
}

std::string Hijo::tecleable(std::string_view linea) const {
    std::string r;
    std::size_t trozo = 0;
    for (const char c : linea) {
        if (c == kFin || c == kLiteral || c == kApagado) {
            r += kLiteral;
        }
        r += c;
        trozo = c == '\n' ? 0 : trozo + 1;
        if (trozo == kTrozo) {
            r += kFin;
            trozo = 0;
        }
    }
    if (trozo > 0) {
        r += kFin;  // a last line with no line end is handed over as Ctrl-D does
    }
    return r;
}

std::size_t Hijo::teclear(std::string_view texto) {
    if (e_->sinEntrada) {
        return texto.size();
    }
    const ssize_t n = ::write(e_->maestro.fd(), texto.data(), texto.size());
    e_->quiereEscribir = n <= 0;
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
        e_->sinEntrada = true;
        e_->quiereEscribir = false;
        return texto.size();
    }
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

bool Hijo::enPausa() {
    // Typed and not yet read? (A look at our end of the program's side first takes in what
    // is still on its way.)
    pollfd fd{e_->esclavo.fd(), POLLIN, 0};
    if (::poll(&fd, 1, 0) != 0) {
        return false;
    }
    // A thread blocked reading the terminal waits for input, whatever else the run is doing.
    // Without a look at what threads wait on, all of them asleep has to do.
    auto todos = descendientes();
    // Set apart, the first is ours and only waits: the namespace's first process.
    if (e_->estadoAparte.fd() >= 0 && !todos.empty() && todos[0] == e_->pid) {
        todos.erase(todos.begin());
    }
    const Espera espera = mirarHilos(todos, e_->terminal);
    e_->veo = e_->veo && !espera.sinPermiso;
    const bool enEspera = e_->veo ? espera.leyendo : !espera.ocupado;
    // Its start is over: the processor limit counts from here.
    if (enEspera && !e_->haEsperado && e_->cpu.count() > 0) {
        contarCpuDesdeAhora(todos, e_->cpu);
    }
    e_->haEsperado = e_->haEsperado || enEspera;
    return enEspera;
}

void Hijo::finDeEntrada() {
    if (!e_->sinEntrada && ::write(e_->maestro.fd(), &kFin, 1) != 1 && errno != EAGAIN) {
        e_->sinEntrada = true;
    }
}

bool Hijo::terminado() {
    if (!e_->terminado && ::waitpid(e_->pid, &e_->estado, WNOHANG) == e_->pid) {
        e_->terminado = true;
        leerEstadoAparte();
    }
    return e_->terminado;
}

void Hijo::leerEstadoAparte() {
    // Set apart, the child that ended only waited: how the program ended comes from the
    // namespace's first process, once it has ended too.
    int estado = 0;
    if (e_->estadoAparte.fd() >= 0 &&
        ::read(e_->estadoAparte.fd(), &estado, sizeof estado) == sizeof estado) {
        e_->estado = estado;
    }
}

void Hijo::parar() {
    if (e_->pid <= 0) {
        return;
    }
    ::kill(-e_->pid, SIGKILL);
    while (true) {
        const auto quedan = descendientes();
        for (const pid_t pid : quedan) {
            ::kill(pid, SIGKILL);
        }
        // All that have gone are reaped before the next look, which costs as much as the
        // processes still there: a flood of thousands goes in a few looks, not one each.
        int estado = 0;
        pid_t ido = ::waitpid(-1, &estado, quedan.empty() ? WNOHANG : 0);
        const bool sinHijos = ido < 0 && errno == ECHILD;
        while (ido > 0) {
            if (ido == e_->pid && !e_->terminado) {
                e_->estado = estado;
                e_->terminado = true;
                leerEstadoAparte();
            }
            ido = ::waitpid(-1, &estado, WNOHANG);
        }
        if (quedan.empty() || sinHijos) {
            break;
        }
    }
}

void Hijo::fin(Resultado& r) const {
    const int estado = e_->estado;
    const int senal = WIFSIGNALED(estado) ? WTERMSIG(estado) : 0;
    if (senal != 0) {
        r.fin = Resultado::Fin::senal;
        r.codigo = static_cast<unsigned long>(senal);
        const char* abreviatura = ::sigabbrev_np(senal);
        r.nombre = abreviatura != nullptr ? std::string("SIG") + abreviatura : "";
    } else {
        r.codigo = static_cast<unsigned long>(WEXITSTATUS(estado));
    }
}

}  // namespace comprobar
