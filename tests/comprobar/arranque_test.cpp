// A start that fails is explained in the same words to a run and to a helper of comprobar's,
// and one that works gives a helper its folder, its files and nothing open of ours.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sistema.h"
#include "sistema/arranque_posix.h"
#include "sistema/encargo.h"
#include "sistema/hijo.h"

namespace comprobar {
namespace {

namespace fs = std::filesystem;

fs::path carpetaPropia(const char* nombre) {
    auto carpeta = fs::path(testing::TempDir()) /
                   ("arranque_" + std::string(nombre) + "_" + std::to_string(::getpid()));
    fs::remove_all(carpeta);
    fs::create_directories(carpeta);
    return carpeta;
}

fs::path archivo(const fs::path& carpeta, const char* nombre, const char* texto, fs::perms modo) {
    auto ruta = carpeta / nombre;
    std::ofstream(ruta) << texto;
    fs::permissions(ruta, modo);
    return ruta;
}

struct Fallo {
    const char* nombre;
    const char* texto;  // the file's, when there is one
    fs::perms modo;
    const char* explicacion;  // with %s where the program's path goes
};

TEST(Arranque, UnFalloSeExplicaIgualATodos) {
    const auto carpeta = carpetaPropia("fallos");
    const auto ejecutable = fs::perms::owner_read | fs::perms::owner_exec;
    const Fallo kFallos[] = {
        {"no_hay", nullptr, fs::perms::none, "no existe «%s»"},
        {"sin_permiso", "#!/bin/sh\n", fs::perms::owner_read,
         "no tienes permiso para ejecutar «%s»"},
        {"sin_interprete", "#!/no/hay/interprete\n", ejecutable,
         "no existe el intérprete que nombra la primera línea (#!) de «%s»"},
        {"binario_raro",
         "\x7f"
         "ELF no lo es",
         ejecutable,
         "el sistema no sabe ejecutar «%s»: si es un guion, di con qué se ejecuta (por ejemplo "
         "python3 %s) o empiézalo con una línea #! que lo diga"},
    };
    for (const auto& f : kFallos) {
        const auto ruta =
            f.texto != nullptr ? archivo(carpeta, f.nombre, f.texto, f.modo) : carpeta / f.nombre;
        std::string esperada = f.explicacion;
        for (auto i = esperada.find("%s"); i != std::string::npos; i = esperada.find("%s")) {
            esperada.replace(i, 2, ruta.string());
        }
        const Orden orden{{ruta.string()}, carpeta, {}};
        std::string deLaCorrida, delEncargo;
        EXPECT_EQ(Hijo::lanzar(orden, deLaCorrida), nullptr) << f.nombre;
        EXPECT_EQ(deLaCorrida, esperada) << f.nombre;
        const auto salida = carpeta / (std::string(f.nombre) + ".txt");
        EXPECT_FALSE(encargar(orden, salida, {}, delEncargo)) << f.nombre;
        EXPECT_EQ(delEncargo, esperada) << f.nombre;
    }
    fs::remove_all(carpeta);
}

TEST(Arranque, UnEncargoTieneSuCarpetaYSusArchivos) {
    const auto carpeta = carpetaPropia("encargo");
    // Its folder, its output and error apart, and no descriptor beyond the three.
    const Orden orden{
        {"sh", "-c", "pwd; ls /proc/self/fd; echo mal >&2; read x; echo \"[$x]\""}, carpeta, {}};
    std::string problema;
    const auto e = encargar(orden, carpeta / "salida.txt", carpeta / "error.txt", problema);
    ASSERT_TRUE(e) << problema;
    const auto fin = aguardarEncargo({*e}, std::chrono::seconds(10));
    ASSERT_TRUE(fin);
    EXPECT_EQ(fin->second, 0);
    std::string salida, error;
    ASSERT_EQ(cimientos::leerArchivo((carpeta / "salida.txt").string(), 4096, salida),
              cimientos::Lectura::bien);
    ASSERT_EQ(cimientos::leerArchivo((carpeta / "error.txt").string(), 4096, error),
              cimientos::Lectura::bien);
    // ls's own descriptor for the folder it lists is the 3.
    EXPECT_EQ(salida, fs::canonical(carpeta).string() + "\n0\n1\n2\n3\n[]\n");
    EXPECT_EQ(error, "mal\n");
    // A file that is there already is not written over.
    EXPECT_FALSE(encargar(orden, carpeta / "salida.txt", {}, problema));
    EXPECT_EQ(problema, "no se pudo ejecutar «sh»: File exists");
    fs::remove_all(carpeta);
}

// The program started with `datos` on descriptor 3: what it read there, and the descriptors it
// had open (ls's own, for the folder it lists, comes after them). Our descriptor 3 is, during
// the start, a pipe's end when `nuestroEnTres`, else closed: the data's file then takes it.
std::pair<std::string, std::string> conDatos(const fs::path& carpeta, const std::string& datos,
                                             bool nuestroEnTres) {
    const int habia = ::fcntl(3, F_DUPFD_CLOEXEC, 10);  // -1: 3 was not open
    ::close(3);
    int tubo[2] = {-1, -1};
    EXPECT_TRUE(!nuestroEnTres || (::pipe2(tubo, O_CLOEXEC) == 0 && tubo[0] == 3));
    const auto abrir = [&](const char* nombre) {
        const int fd =
            ::open((carpeta / nombre).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int arriba = ::fcntl(fd, F_DUPFD_CLOEXEC, 20);
        ::close(fd);
        return arriba;
    };
    const int salida = abrir("salida.txt"), error = abrir("error.txt");
    Orden orden{{"/bin/sh", "-c", "ls /proc/self/fd >&2; cat 2>/dev/null <&3"}, carpeta, {}};
    orden.datos = datos;
    Puesto puesto;
    puesto.estandar = {-1, salida, error};
    std::string problema;
    const auto arrancado = arrancar(orden, puesto, problema);
    EXPECT_TRUE(arrancado) << problema;
    int estado = 0;
    while (arrancado && ::waitpid(arrancado->pid, &estado, 0) < 0 && errno == EINTR) {
    }
    for (const int fd : {salida, error, tubo[0], tubo[1]}) {
        ::close(fd);
    }
    if (habia >= 0) {
        ::dup3(habia, 3, O_CLOEXEC);
        ::close(habia);
    }
    std::string leido, abiertos;
    EXPECT_EQ(cimientos::leerArchivo((carpeta / "salida.txt").string(), 1 << 20, leido),
              cimientos::Lectura::bien);
    EXPECT_EQ(cimientos::leerArchivo((carpeta / "error.txt").string(), 4096, abiertos),
              cimientos::Lectura::bien);
    return {leido, abiertos};
}

// Data on descriptor 3 reaches the program whole, from its first byte, whichever of our own
// descriptors has that number now, and nothing else of ours is open beside it; where the
// order gives none, it has nothing there.
TEST(Arranque, SusDatosEnElDescriptorTres) {
    const auto carpeta = carpetaPropia("datos");
    std::string largo(200000, 'x');
    for (std::size_t i = 0; i < largo.size(); i += 4096) {
        largo[i] = '\0';
    }
    const std::string corto("--args\0/clase/a\0", 16);
    struct Caso {
        const std::string* datos;
        bool nuestroEnTres;
    };
    const std::string nada;
    const Caso kCasos[] = {{&corto, false}, {&corto, true}, {&largo, false},
                           {&largo, true},  {&nada, false}, {&nada, true}};
    for (const auto& c : kCasos) {
        const auto [leido, abiertos] = conDatos(carpeta, *c.datos, c.nuestroEnTres);
        const std::string cual = std::to_string(c.datos->size()) + (c.nuestroEnTres ? " +3" : "");
        EXPECT_EQ(leido, *c.datos) << cual;
        EXPECT_EQ(abiertos, c.datos->empty() ? "0\n1\n2\n3\n" : "0\n1\n2\n3\n4\n") << cual;
    }
    fs::remove_all(carpeta);
}

// `argumentos` started, set apart or not, its output and error to `salida`: its wait status
// (set apart, as the namespace's first process gave it), or the problem of a start that failed;
// `hubo` false where a run asked to be set apart could not be.
struct Arranque {
    bool hubo = false;
    std::string problema;
    int estado = -1;
};

Arranque comoArranca(const std::vector<std::string>& argumentos, const fs::path& salida,
                     bool aparte) {
    const int fd = ::open(salida.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Orden orden{argumentos, salida.parent_path(), {}};
    orden.aparte = aparte;
    Puesto puesto;
    puesto.estandar = {-1, fd, fd};
    Arranque r;
    const auto a = arrancar(orden, puesto, r.problema);
    ::close(fd);
    r.hubo = !a || a->aparte == aparte;
    int estado = 0;
    while (a && ::waitpid(a->pid, &estado, 0) < 0 && errno == EINTR) {
    }
    r.estado = estado;
    if (a && aparte) {
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << estado;
        if (::read(a->estado.fd(), &r.estado, sizeof r.estado) != sizeof r.estado) {
            r.estado = -1;
        }
    }
    return r;
}

// A program is given nothing of ours open and signals as a shell leaves them, whatever ours
// are (one ignored, one blocked), and how it ended comes back whole; one that
// cannot start is explained. Set apart, it is also the second process of a namespace of its
// own, with few processes.
TEST(Arranque, LoQueSeLeDaYComoAcaba) {
    const auto carpeta = carpetaPropia("apartado");
    struct sigaction ignorar {
    }, antes{};
    ignorar.sa_handler = SIG_IGN;
    ::sigaction(SIGINT, &ignorar, &antes);
    sigset_t usr1, mascara;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    ::sigprocmask(SIG_BLOCK, &usr1, &mascara);
    const std::string guion =
        "echo $$; ls /proc/self/fd; grep -E '^Sig(Ign|Blk)' /proc/self/status;"
        "grep 'Max processes' /proc/self/limits | tr -s ' ' | cut -d' ' -f3,4; exit 3";
    const auto sinPermiso =
        archivo(carpeta, "sin_permiso", "#!/bin/sh\n", fs::perms::owner_read).string();
    // Not set apart, its processes are bounded as ours are.
    rlimit procesos{};
    ::getrlimit(RLIMIT_NPROC, &procesos);
    const auto cifra = [](rlim_t n) {
        return n == RLIM_INFINITY ? std::string("unlimited") : std::to_string(n);
    };
    const std::string nuestro = cifra(procesos.rlim_cur) + " " + cifra(procesos.rlim_max) + "\n";
    for (const bool aparte : {false, true}) {
        const auto visto = comoArranca({"/bin/sh", "-c", guion}, carpeta / "visto.txt", aparte);
        const auto muerto = comoArranca({"/bin/sh", "-c", "kill -SEGV $$"}, carpeta / "m", aparte);
        const auto sinPrograma =
            comoArranca({(carpeta / "no_hay").string()}, carpeta / "n", aparte);
        const auto sinLeer = comoArranca({sinPermiso}, carpeta / "n", aparte);
        if (!visto.hubo) {
            std::cerr << "no PID namespace here: nothing set apart\n";
            continue;
        }
        std::string dicho;
        EXPECT_EQ(cimientos::leerArchivo((carpeta / "visto.txt").string(), 4096, dicho),
                  cimientos::Lectura::bien);
        const auto primera = dicho.substr(0, dicho.find('\n') + 1);
        EXPECT_EQ(dicho.substr(primera.size()),
                  "0\n1\n2\n3\nSigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n" +
                      (aparte ? "64 64\n" : nuestro))
            << aparte;
        EXPECT_EQ(primera == "2\n", aparte) << dicho;
        EXPECT_TRUE(WIFEXITED(visto.estado) && WEXITSTATUS(visto.estado) == 3) << visto.estado;
        EXPECT_TRUE(WIFSIGNALED(muerto.estado) && WTERMSIG(muerto.estado) == SIGSEGV) << aparte;
        EXPECT_EQ(sinPrograma.problema, "no existe «" + (carpeta / "no_hay").string() + "»");
        EXPECT_EQ(sinLeer.problema, "no tienes permiso para ejecutar «" + sinPermiso + "»");
    }
    // Ours as they were: the start blocks our signals only while it makes the child.
    sigset_t ahora;
    ::sigprocmask(SIG_BLOCK, nullptr, &ahora);
    EXPECT_TRUE(sigismember(&ahora, SIGUSR1) == 1 && sigismember(&ahora, SIGTERM) == 0);
    ::sigaction(SIGINT, &antes, nullptr);
    ::sigprocmask(SIG_SETMASK, &mascara, nullptr);
    fs::remove_all(carpeta);
}

// What a process is given of ours: the few variables any program needs, the same language
// always, and its order's on top; nothing else that is set here.
TEST(Arranque, SoloLoPocoDelEntorno) {
    const auto carpeta = carpetaPropia("entorno");
    struct Variable {
        const char* nombre;
        const char* valor;
    };
    const Variable kNuestras[] = {
        {"TEACHER_TOKEN", "secreto-51a"}, {"LC_ALL", "POSIX"}, {"PYTHONUNBUFFERED", "1"},
        {"LANG", "es_ES.UTF-8"},          {"TERM", "vt100"},   {"TMPDIR", "/tmp/nuestro"},
        {"HOME", "/home/profe"}};
    std::vector<std::pair<const char*, std::optional<std::string>>> antes;
    for (const auto& v : kNuestras) {
        const char* habia = std::getenv(v.nombre);
        antes.emplace_back(v.nombre,
                           habia != nullptr ? std::optional<std::string>(habia) : std::nullopt);
        ::setenv(v.nombre, v.valor, 1);
    }
    const std::string path = std::getenv("PATH");
    Orden orden{{"/usr/bin/env"}, carpeta, {{"HOME", "/caso"}, {"TMPDIR", "/tmp"}, {"X", "1"}}};
    std::string problema;
    const auto e = encargar(orden, carpeta / "salida.txt", {}, problema);
    ASSERT_TRUE(e) << problema;
    ASSERT_TRUE(aguardarEncargo({*e}, std::chrono::seconds(10)));
    std::string salida;
    ASSERT_EQ(cimientos::leerArchivo((carpeta / "salida.txt").string(), 65536, salida),
              cimientos::Lectura::bien);
    EXPECT_EQ(salida,
              "LANG=C.UTF-8\nPATH=" + path + "\nTERM=vt100\nHOME=/caso\nTMPDIR=/tmp\nX=1\n");
    for (const auto& [nombre, valor] : antes) {
        valor ? ::setenv(nombre, valor->c_str(), 1) : ::unsetenv(nombre);
    }
    fs::remove_all(carpeta);
}

}  // namespace
}  // namespace comprobar
