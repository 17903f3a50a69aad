/*
 * Runs a program under a time limit on POSIX, types lines into its standard input, and collects
 * its output and how it ended. ejecutar opens three pipes, spawns the child in its own process
 * group and repeats Corrida::paso until the child has exited and both output streams have closed,
 * or until time runs out. Each step reads first and types second, and the result records how much
 * output had arrived when each line was given and when it was taken. The closing functions find
 * the program to run and deal with temporary folders, paths and FIFOs.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "proceso.h"

namespace comprobar {

namespace {

using Reloj = std::chrono::steady_clock;

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    // The source is left at -1, so just one object closes a given descriptor. Declaring the moves
    // also removes the copies.
    Descriptor(Descriptor&& otro) noexcept : fd_(std::exchange(otro.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& otro) noexcept {
        if (this != &otro) {
            cerrar();
            fd_ = std::exchange(otro.fd_, -1);
        }
        return *this;
    }
    ~Descriptor() { cerrar(); }
    int fd() const { return fd_; }
    // Can be called repeatedly. The -1 it leaves behind is also state: Corrida reads it as "this
    // stream has ended".
    void cerrar() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_;
};

// Both ends close on exec, so the child gets only the three we hand it.
bool tuberia(Descriptor& lector, Descriptor& escritor) {
    int fds[2];
    // On failure neither argument is touched, and errno still holds the reason, which ejecutar
    // puts in its message.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return false;
    }
    lector = Descriptor(fds[0]);
    escritor = Descriptor(fds[1]);
    return true;
}

// Our own environment minus the names that orden.entorno sets, followed by those settings, so an
// override replaces the inherited entry instead of sitting beside it.
std::vector<std::string> entornoDelHijo(const Orden& orden) {
    std::vector<std::string> r;
    for (char** v = environ; *v != nullptr; ++v) {
        const std::string_view linea(*v);
        bool tapada = false;
        for (const auto& [nombre, valor] : orden.entorno) {
            // The size test keeps the index in range, and the '=' makes the whole name match:
            // "PATH" hides "PATH=/bin" but not "PATHEXT=x", whose character at index 4 is 'E'.
            tapada = tapada || (linea.size() > nombre.size() && linea.starts_with(nombre) &&
                                linea[nombre.size()] == '=');
        }
        if (!tapada) {
            r.emplace_back(linea);
        }
    }
    for (const auto& [nombre, valor] : orden.entorno) {
        r.push_back(nombre);
        r.back().append("=").append(valor);
    }
    return r;
}

// Builds the null-terminated array that argv and envp need, hence the extra element. The pointers
// lead into the strings of `textos`, which must stay alive and unchanged while the array is in
// use.
std::vector<char*> punteros(std::vector<std::string>& textos) {
    std::vector<char*> r(textos.size() + 1, nullptr);
    std::transform(textos.begin(), textos.end(), r.begin(),
                   [](std::string& t) { return t.data(); });
    return r;
}

// Reads what is there; false at end of stream.
bool leerDisponible(int fd, std::string& destino, std::size_t& llegados) {
    std::array<char, 65536> bloque;
    const ssize_t n = ::read(fd, bloque.data(), bloque.size());
    if (n > 0) {
        guardar(destino, llegados, bloque.data(), static_cast<std::size_t>(n));
        return true;
    }
    // An interrupted read or an empty pipe is not the end, so it gives true with nothing added. A
    // read of 0 bytes or another error gives false, and the caller closes the stream.
    return n < 0 && (errno == EINTR || errno == EAGAIN);
}

// Bytes written to the pipe that nobody has read yet. Asked of our writing end, 0 means the child
// has taken everything typed. A failed query also counts as 0.
std::size_t enTuberia(int fd) {
    int n = 0;
    return ::ioctl(fd, FIONREAD, &n) == 0 && n > 0 ? static_cast<std::size_t>(n) : 0;
}

// The run itself: the child's three streams, and where the typing has got to.
struct Corrida {
    Descriptor entrada, salida, error;
    // Held by reference, so the caller's lines must outlive the run.
    const std::vector<std::string>& lineas;
    // `linea` is the index of the line being typed and `escrito` the bytes of it already in the
    // pipe. Both move on only in teclear.
    std::size_t linea = 0, escrito = 0;
    Resultado r;

    bool leyendo() const { return salida.fd() >= 0 || error.fd() >= 0; }

    // One step of the typing: more of the current line, or notice it was taken.
    void teclear() {
        if (entrada.fd() < 0) {
            return;
        }
        // Every line has been taken, so closing our end gives the child its end of input.
        if (linea == lineas.size()) {
            entrada.cerrar();
            return;
        }
        const std::string& actual = lineas[linea];
        // Records the output size once per line. `escrito` can still be 0 on a later call if the
        // pipe was full, and the size of `dadas` stops a second entry.
        if (escrito == 0 && r.dadas.size() == linea) {
            r.dadas.push_back(r.salida.size());
        }
        // A short write is normal on a non-blocking pipe, and the next call goes on from
        // `escrito`. Even after a full write it returns, so whether the line was taken is judged
        // on a later step: a 3-byte line is written in one call and can count as taken from the
        // next.
        if (escrito < actual.size()) {
            const ssize_t n =
                ::write(entrada.fd(), actual.data() + escrito, actual.size() - escrito);
            if (n > 0) {
                escrito += static_cast<std::size_t>(n);
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                entrada.cerrar();  // it closed its input: nothing more can be typed
            }
            return;
        }
        if (enTuberia(entrada.fd()) == 0) {
            // It wrote its prompt before it read, so that is in the pipe now: take it first.
            drenar();
            r.tomadas.push_back(r.salida.size());
            ++linea;
            escrito = 0;
        }
    }

    // Reads all that standard output holds now, without waiting.
    void drenar() {
        // Relies on the descriptor being non-blocking: on an empty pipe the read returns at once,
        // the text does not grow, and the loop ends. A blocking descriptor would hang here.
        while (salida.fd() >= 0) {
            const std::size_t antes = r.salida.size();
            if (!leerDisponible(salida.fd(), r.salida, r.llegados)) {
                salida.cerrar();
            } else if (r.salida.size() == antes) {
                return;
            }
        }
    }

    // Waits at most `espera` for something to read or room to write, and does it.
    void paso(int espera) {
        // With no stream to watch, `n` stays 0 and poll just sleeps for its timeout.
        std::array<pollfd, 3> fds{};
        nfds_t n = 0;
        for (int fd : {salida.fd(), error.fd()}) {
            if (fd >= 0) {
                fds[n++] = {fd, POLLIN, 0};
            }
        }
        const bool quiereEscribir =
            entrada.fd() >= 0 && linea < lineas.size() && escrito < lineas[linea].size();
        if (quiereEscribir) {
            fds[n++] = {entrada.fd(), POLLOUT, 0};
        }
        // While a line waits to be taken, look again soon: a pipe tells no one it emptied.
        const bool esperaToma = entrada.fd() >= 0 && !quiereEscribir;
        ::poll(fds.data(), n, esperaToma ? std::min(espera, 1) : espera);
        // A hang-up sets revents too, and the read that follows finds the end of the stream and
        // closes it. The input's entry matches neither branch, because teclear does the writing.
        for (nfds_t i = 0; i < n; ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            if (fds[i].fd == salida.fd() && !leerDisponible(salida.fd(), r.salida, r.llegados)) {
                salida.cerrar();
            } else if (fds[i].fd == error.fd() &&
                       !leerDisponible(error.fd(), r.error, r.llegadosError)) {
                error.cerrar();
            }
        }
        // Output first, so what the child wrote before taking a line is counted before it.
        teclear();
    }
};

// Time left as a poll timeout, kept within 0 to 1000: 1500 ms gives 1000, and 0.4 ms is cut to 0.
// A negative value would make poll wait without limit.
int milisegundos(Reloj::duration d) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    return ms <= 0 ? 0 : static_cast<int>(std::min<long long>(ms, 1000));
}

}  // namespace

// Gives nullopt, with the reason in `problema`, only when the run could not be started. A timeout
// or a death by signal is still a Resultado. `orden.argumentos` must hold at least the program.
std::optional<Resultado> ejecutar(const Orden& orden, const std::vector<std::string>& lineas,
                                  std::chrono::milliseconds limite, std::string& problema) {
    Descriptor entradaHijo, entrada, salida, salidaHijo, error, errorHijo;
    if (!tuberia(entradaHijo, entrada) || !tuberia(salida, salidaHijo) ||
        !tuberia(error, errorHijo)) {
        problema = std::string("no se pudo crear una tubería: ") + std::strerror(errno);
        return std::nullopt;
    }
    // Only our ends are made non-blocking. The child's ends are separate open files, so it sees
    // ordinary blocking streams.
    for (int fd : {entrada.fd(), salida.fd(), error.fd()}) {
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
    }

    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    // The order matters: the pipe ends are copied onto 0, 1 and 2 before everything from 3 up is
    // closed, or the sources could be gone before they were copied.
    posix_spawn_file_actions_adddup2(&acciones, entradaHijo.fd(), 0);
    posix_spawn_file_actions_adddup2(&acciones, salidaHijo.fd(), 1);
    posix_spawn_file_actions_adddup2(&acciones, errorHijo.fd(), 2);
    // Nothing else: not even what comprobar itself was given open by whoever started it.
    posix_spawn_file_actions_addclosefrom_np(&acciones, 3);
    const std::string carpeta = orden.carpeta.string();
    // The folder changes before the program is executed, so a relative program path would be
    // looked up from there. An absolute one, as ubicar returns, is unaffected.
    posix_spawn_file_actions_addchdir_np(&acciones, carpeta.c_str());
    posix_spawnattr_t atributos;
    posix_spawnattr_init(&atributos);
    // A group of its own, so a stop reaches whatever it started; signals as a shell leaves them.
    sigset_t vacio, todas;
    sigemptyset(&vacio);
    sigfillset(&todas);
    // Group 0 means a new group numbered as the child's pid, which is why kill(-pid) below reaches
    // the group.
    posix_spawnattr_setpgroup(&atributos, 0);
    posix_spawnattr_setsigmask(&atributos, &vacio);
    posix_spawnattr_setsigdefault(&atributos, &todas);
    posix_spawnattr_setflags(
        &atributos, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Copied because punteros needs writable strings, while `orden` is const.
    std::vector<std::string> argumentos = orden.argumentos;
    std::vector<std::string> entorno = entornoDelHijo(orden);
    const auto argv = punteros(argumentos);
    const auto envp = punteros(entorno);
    pid_t pid = 0;
    const int fallo = ::posix_spawn(&pid, argv[0], &acciones, &atributos, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&acciones);
    posix_spawnattr_destroy(&atributos);
    // posix_spawn returns the error number instead of setting errno.
    if (fallo != 0) {
        problema = "no se pudo ejecutar " + orden.argumentos[0] + ": " + std::strerror(fallo);
        return std::nullopt;
    }
    // If we kept the child's writing ends open, our reads would never reach the end of the stream
    // and leyendo() would stay true.
    entradaHijo.cerrar();
    salidaHijo.cerrar();
    errorHijo.cerrar();

    Corrida c{std::move(entrada), std::move(salida), std::move(error), lineas, 0, 0, {}};
    const auto fin = Reloj::now() + limite;
    int estado = 0;
    bool terminado = false;
    // The child's exit is not enough: its last output may still be in the pipes, and a process it
    // left running can hold them open until the limit.
    while (!terminado || c.leyendo()) {
        const auto ahora = Reloj::now();
        if (ahora >= fin) {
            ::kill(-pid, SIGKILL);
            // Reaps the child just killed, so it does not remain as a zombie. The status is not
            // used.
            if (!terminado) {
                ::waitpid(pid, &estado, 0);
            }
            c.r.fin = Resultado::Fin::tiempo;
            c.r.codigo = 0;
            return std::move(c.r);
        }
        // While the child lives, a step waits at most 10 ms, so its exit is noticed soon even if
        // it writes nothing. Afterwards only the pipes matter, and the wait can be longer.
        c.paso(terminado ? milisegundos(fin - ahora) : std::min(milisegundos(fin - ahora), 10));
        if (!terminado && ::waitpid(pid, &estado, WNOHANG) == pid) {
            terminado = true;
            c.entrada.cerrar();
        }
    }
    // Whatever it left running goes with it.
    ::kill(-pid, SIGKILL);
    if (WIFSIGNALED(estado)) {
        c.r.fin = Resultado::Fin::senal;
        c.r.codigo = static_cast<unsigned long>(WTERMSIG(estado));
        // The abbreviation lacks its prefix, "SEGV" for SIGSEGV, and is null for a signal without
        // one.
        const char* abreviatura = ::sigabbrev_np(WTERMSIG(estado));
        c.r.nombre = abreviatura != nullptr ? std::string("SIG") + abreviatura : "";
    } else {
        c.r.codigo = static_cast<unsigned long>(WEXITSTATUS(estado));
    }
    // `c.r` is a member and not a local variable, so without the move the captured output would be
    // copied.
    return std::move(c.r);
}

std::optional<std::string> ubicar(const std::string& programa, std::string& problema) {
    // Directories usually have the execute bit as well, so a regular file is required. stat
    // follows symbolic links.
    auto ejecutable = [](const std::string& ruta) {
        struct stat st {};
        return ::stat(ruta.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
               ::access(ruta.c_str(), X_OK) == 0;
    };
    // A name with a slash is a path and is never looked for on PATH.
    if (programa.find('/') != std::string::npos) {
        if (!ejecutable(programa)) {
            problema = ::access(programa.c_str(), F_OK) == 0
                           ? "«" + programa + "» no es un archivo que se pueda ejecutar"
                           : "no existe «" + programa + "»";
            return std::nullopt;
        }
        return std::filesystem::absolute(programa).string();
    }
    const char* path = std::getenv("PATH");
    std::string_view resto = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const auto dos = resto.find(':');
        // An empty entry means the current folder. "/bin::/usr/bin" tries "/bin", then ".", then
        // "/usr/bin"; the last has no colon after it, so it is tried before the loop breaks.
        std::string carpeta(resto.substr(0, dos));
        const std::string candidato =
            (carpeta.empty() ? std::string(".") : carpeta) + "/" + programa;
        if (ejecutable(candidato)) {
            return std::filesystem::absolute(candidato).string();
        }
        if (dos == std::string_view::npos) {
            break;
        }
        resto.remove_prefix(dos + 1);
    }
    // As in a shell: a bare name is looked for on PATH only, even when there is one here.
    problema = "no se encuentra «" + programa + "» en ninguna carpeta del PATH" +
               (ejecutable(programa) ? "; para el de esta carpeta, escribe ./" + programa : "");
    return std::nullopt;
}

std::optional<std::filesystem::path> carpetaNueva(std::string& problema) {
    std::error_code e;
    std::string plantilla = (std::filesystem::temp_directory_path(e) / "comprobar-XXXXXX").string();
    // The error is tested first, since without a temporary folder the template would be a relative
    // name. mkdtemp creates the folder and writes the chosen name over the X's in `plantilla`.
    if (e || ::mkdtemp(plantilla.data()) == nullptr) {
        problema = "no se pudo crear una carpeta temporal";
        return std::nullopt;
    }
    return std::filesystem::path(plantilla);
}

// Paths here are plain bytes, so neither this nor enUtf8 converts anything.
std::filesystem::path ruta(std::string_view utf8) { return std::filesystem::path(utf8); }

std::string enUtf8(const std::filesystem::path& ruta) { return ruta.string(); }

// Readable and writable by the owner alone. False also when something with that name already
// exists.
bool hacerFifo(const std::filesystem::path& ruta) { return ::mkfifo(ruta.c_str(), 0600) == 0; }

}  // namespace comprobar
