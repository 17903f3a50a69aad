// What /proc tells of a thread, over real small processes: one reading its terminal (or
// /dev/tty, or waiting on it with select, poll or epoll), one reading or waiting on a pipe
// while its input is the terminal, one asleep, one computing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "sistema/arranque_posix.h"
#include "sistema/descriptor_posix.h"
#include "sistema/espera_posix.h"

namespace comprobar {
namespace {

// A pseudo-terminal whose other end we hold, so that a program at it stays blocked reading.
struct Terminal {
    Descriptor maestro, esclavo;
    std::string nombre;
    dev_t numero = 0;
    Terminal() : maestro(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC)) {
        std::array<char, 128> texto{};
        if (maestro.fd() >= 0 && ::grantpt(maestro.fd()) == 0 && ::unlockpt(maestro.fd()) == 0 &&
            ::ptsname_r(maestro.fd(), texto.data(), texto.size()) == 0) {
            nombre = texto.data();
            esclavo = Descriptor(::open(nombre.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
        }
        struct stat st {};
        if (esclavo.fd() >= 0 && ::fstat(esclavo.fd(), &st) == 0) {
            numero = st.st_rdev;
        }
    }
};

// A program started at `terminal`, or with a pipe of ours as its input; stopped at the end.
struct Programa {
    pid_t pid = -1;
    Descriptor escritor;  // the other end of its input, when it is a pipe
    Programa(std::vector<std::string> argumentos, const Terminal& terminal, bool deTuberia) {
        Puesto puesto;
        puesto.terminal = terminal.nombre.c_str();
        Descriptor lector;
        int fds[2];
        if (deTuberia && ::pipe2(fds, O_CLOEXEC) == 0) {
            lector = arriba(fds[0]);
            escritor = arriba(fds[1]);
            puesto.estandar[0] = lector.fd();
        }
        std::string problema;
        const auto a = arrancar({std::move(argumentos), {}, {}}, puesto, problema);
        EXPECT_TRUE(a.has_value()) << problema;
        pid = a ? a->pid : -1;
    }
    ~Programa() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            int estado = 0;
            ::waitpid(pid, &estado, 0);
        }
    }
};

// What its first thread is seen doing once it has settled, as long as it stays so: it must be
// `esperado` three looks in a row.
Hilo asentado(pid_t pid, dev_t terminal, Hilo esperado) {
    const auto hasta = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    Hilo visto = estadoDelHilo(pid, pid, terminal);
    int seguidas = 0;
    while (seguidas < 3 && std::chrono::steady_clock::now() < hasta) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const Hilo ahora = estadoDelHilo(pid, pid, terminal);
        seguidas = ahora == esperado && ahora == visto ? seguidas + 1 : 0;
        visto = ahora;
    }
    return visto;
}

struct Caso {
    const char* nombre;
    std::vector<std::string> argumentos;
    bool deTuberia;  // its input a pipe rather than the terminal
    Hilo esperado;
};

// Python's start of a pipe of its own, and of a poll object.
const std::string kTuberia = "import os, select; r, w = os.pipe(); ";
const std::string kSondeo = "import select; p = select.poll(); ";

TEST(Espera, LoQueHaceCadaHilo) {
    const std::string python = "/usr/bin/python3";
    const Caso kCasos[] = {
        {"lee la terminal", {"/bin/cat"}, false, Hilo::leyendoTerminal},
        {"lee una tubería", {"/bin/cat"}, true, Hilo::quieto},
        {"lee /dev/tty con la entrada en una tubería",
         {python, "-c", "import os; os.read(os.open('/dev/tty', os.O_RDONLY), 1)"},
         true,
         Hilo::leyendoTerminal},
        {"vigila la terminal con select",
         {python, "-c", "import select, sys; select.select([sys.stdin], [], [])"},
         false,
         Hilo::leyendoTerminal},
        {"vigila una tubería con select",
         {python, "-c", "import select, sys; select.select([sys.stdin], [], [])"},
         true,
         Hilo::quieto},
        // Its input is the terminal, but what it waits on is not: a runtime's own sleep.
        {"vigila otra tubería con select",
         {python, "-c", kTuberia + "select.select([r], [], [])"},
         false,
         Hilo::quieto},
        {"vigila la terminal con poll",
         {python, "-c", kSondeo + "p.register(0, select.POLLIN); p.poll()"},
         false,
         Hilo::leyendoTerminal},
        {"vigila otra tubería con poll",
         {python, "-c", kTuberia + kSondeo + "p.register(r, select.POLLIN); p.poll()"},
         false,
         Hilo::quieto},
        {"solo para escribir en la terminal, con poll",
         {python, "-c",
          kTuberia + kSondeo + "p.register(r, select.POLLIN); p.register(0, 0); p.poll()"},
         false,
         Hilo::quieto},
        {"vigila la terminal con epoll",
         {python, "-c",
          "import select; e = select.epoll(); e.register(0, select.EPOLLIN); e.poll()"},
         false,
         Hilo::leyendoTerminal},
        {"vigila otra tubería con epoll",
         {python, "-c", kTuberia + "e = select.epoll(); e.register(r, select.EPOLLIN); e.poll()"},
         false,
         Hilo::quieto},
        {"vigila la terminal abierta de nuevo, con epoll",
         {python, "-c",
          "import os, select; t = os.open(os.ttyname(1), os.O_RDONLY); e = select.epoll(); "
          "e.register(t, select.EPOLLIN); e.poll()"},
         true,
         Hilo::leyendoTerminal},
        {"vigila con epoll un epoll que vigila la terminal",
         {python, "-c",
          "import select; a = select.epoll(); a.register(0, select.EPOLLIN); b = select.epoll(); "
          "b.register(a.fileno(), select.EPOLLIN); b.poll()"},
         false,
         Hilo::leyendoTerminal},
        {"duerme", {"/bin/sleep", "30"}, false, Hilo::quieto},
        {"calcula", {"/bin/sh", "-c", "while :; do :; done"}, false, Hilo::ocupado},
    };
    for (const auto& c : kCasos) {
        const Terminal terminal;
        ASSERT_GE(terminal.esclavo.fd(), 0);
        const Programa p(c.argumentos, terminal, c.deTuberia);
        ASSERT_GT(p.pid, 0) << c.nombre;
        EXPECT_EQ(asentado(p.pid, terminal.numero, c.esperado), c.esperado) << c.nombre;
    }
}

TEST(Espera, TodosLosHilosJuntos) {
    const Terminal terminal;
    ASSERT_GE(terminal.esclavo.fd(), 0);
    const Programa lector({"/bin/cat"}, terminal, false);
    const Programa dormido({"/bin/sleep", "30"}, terminal, false);
    const Programa ocupado({"/bin/sh", "-c", "while :; do :; done"}, terminal, false);
    ASSERT_EQ(asentado(lector.pid, terminal.numero, Hilo::leyendoTerminal), Hilo::leyendoTerminal);
    ASSERT_EQ(asentado(ocupado.pid, terminal.numero, Hilo::ocupado), Hilo::ocupado);
    const Espera soloDormido = mirarHilos({dormido.pid}, terminal.numero);
    EXPECT_FALSE(soloDormido.leyendo || soloDormido.ocupado || soloDormido.sinPermiso);
    const Espera todos = mirarHilos({dormido.pid, lector.pid, ocupado.pid}, terminal.numero);
    EXPECT_TRUE(todos.leyendo);
    EXPECT_TRUE(todos.ocupado);
    // A process gone is no one's wait.
    const Espera ido = mirarHilos({std::numeric_limits<pid_t>::max()}, terminal.numero);
    EXPECT_FALSE(ido.leyendo || ido.ocupado || ido.sinPermiso);
}

struct Registro {
    const char* nombre;
    std::string bytes;
    std::vector<int> esperados;
};

// struct pollfd as the kernel reads it: int fd, short events, short revents.
std::string pollfd(int fd, short eventos) {
    std::string r(8, '\0');
    std::memcpy(r.data(), &fd, 4);
    std::memcpy(r.data() + 4, &eventos, 2);
    return r;
}

TEST(Espera, LoQueVigilaCadaLlamada) {
    // An epoll instance's fdinfo, as Linux 6 writes it; a one-shot entry that fired keeps only
    // its private bits.
    const std::string fdinfo =
        "pos:\t0\nflags:\t02000002\nmnt_id:\t15\nino:\t1057\n"
        "tfd:       20 events:       19 data:               14  pos:0 ino:3 sdev:19\n"
        "tfd:        7 events:        4 data:                7  pos:0 ino:8 sdev:d\n"
        "tfd:      135 events:       2b data:               87  pos:0 ino:9 sdev:d\n"
        "tfd:        9 events: 40000000 data:                9  pos:0 ino:a sdev:d\n";
    EXPECT_EQ(vigiladosPorEpoll(fdinfo), (std::vector<int>{20, 135}));
    EXPECT_EQ(vigiladosPorEpoll("pos:\t0\nflags:\t02\n"), std::vector<int>{});

    const Registro kPoll[] = {
        {"para leer", pollfd(0, POLLIN) + pollfd(4, POLLPRI), {0, 4}},
        {"solo para escribir", pollfd(0, POLLOUT), {}},
        {"no vigilado (negativo)", pollfd(-1, POLLIN) + pollfd(3, POLLRDNORM), {3}},
        {"un resto que no es entero", pollfd(5, POLLIN) + "abc", {5}},
    };
    for (const auto& r : kPoll) {
        EXPECT_EQ(vigiladosPorPoll(r.bytes), r.esperados) << r.nombre;
    }
    // fd_set: bit n of byte n/8.
    EXPECT_EQ(vigiladosPorSelect(std::string("\x09\x00\x80", 3), 24), (std::vector<int>{0, 3, 23}));
    EXPECT_EQ(vigiladosPorSelect(std::string("\x09\x00\x80", 3), 3), (std::vector<int>{0}));
    EXPECT_EQ(vigiladosPorSelect(std::string("\xff", 1), 64),
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

struct Linea {
    const char* texto;
    bool llamada;  // nothing is read from a running thread's
    long numero;
    unsigned long primero;
};

TEST(Espera, LaLlamadaDeUnHilo) {
    const Linea kLineas[] = {
        {"0 0x3 0x7ffd5a2b 0x20000 0x0 0x0 0x0 0x7ffd5a00 0x7f1e", true, 0, 3},
        {"232 0x5 0x7ffc 0x80 0xffffffffffffffff 0x0 0x0 0x7ffc0 0x7f", true, 232, 5},
        {"-1 0x7ffd5a00 0x7f1e2b3c", true, -1, 0x7ffd5a00},
        {"running", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& l : kLineas) {
        const auto r = leerLlamada(l.texto);
        ASSERT_EQ(r.has_value(), l.llamada) << l.texto;
        if (r) {
            EXPECT_EQ(r->numero, l.numero) << l.texto;
            EXPECT_EQ(r->argumentos[0], l.primero) << l.texto;
        }
    }
}

}  // namespace
}  // namespace comprobar
