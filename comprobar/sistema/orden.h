// What one run of a program is given and what it gives back.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace comprobar {

/// How to start one run.
struct Orden {
    std::vector<std::string> argumentos;  // [0] is the program, as ubicar gave it; UTF-8
    std::filesystem::path carpeta;        // the working folder
    // Set on top of the few variables of ours every process is given (arranque).
    std::vector<std::pair<std::string, std::string>> entorno;
    std::size_t memoria = 0;  // the most memory it may take, in bytes; 0 for no limit
    // The processor time each of its processes may take from the run's first wait for input,
    // rounded up to whole seconds on Linux; 0 for no limit. A program that spins ends by it
    // long before the wall clock's limit. Before that wait, kCpuDeArranque more.
    std::chrono::milliseconds cpu{0};
    // A stranger's run in a class, once entrarAparte has been: its processes in a PID
    // namespace of their own (they cannot see or signal ours, and all go when it ends), at most
    // kProcesosPorCaso of them. Where the system cannot, it runs as any other.
    bool aparte = false;
    // At a console of its own where the system gives one (consolasPropias), its input typed
    // there as keys: for a program that reads the keyboard itself, as getch() does.
    bool consola = false;
    // Bytes it reads on descriptor kDescriptorDeDatos, there from its start: what must not be
    // on a command line others see, as bubblewrap's options (encerrar). Empty for none; only
    // where the system hands descriptors down, Linux.
    std::string datos = {};
};

/// The descriptor a process reads Orden::datos on.
inline constexpr int kDescriptorDeDatos = 3;

/// The processor time a process may take, besides Orden::cpu, before its run first waits for
/// input: a runtime's start (a JVM that compiles a source file spends about 1 s) counts
/// against the limit as little as a C program's.
inline constexpr std::chrono::milliseconds kCpuDeArranque{2000};

/// The most processes a class's run may have at once, and the bytes each folder of its own
/// (its /tmp, the folder of its case) may hold: a case needs few of either.
inline constexpr std::size_t kProcesosPorCaso = 64;
inline constexpr std::size_t kTamanoPropio = std::size_t{32} << 20;

/// How a run ended and what it wrote.
struct Resultado {
    // `senal` on Linux, `excepcion` on Windows.
    // `pausaTrasElFin`: it kept waiting for input once all of it had been typed and ended.
    // `salidaTrasElFin`: it kept writing once its input had ended, past all that could match.
    enum class Fin { normal, senal, excepcion, tiempo, pausaTrasElFin, salidaTrasElFin };
    Fin fin = Fin::normal;
    // The exit status, the signal's number or the exception's code, as `fin` says.
    unsigned long codigo = 0;
    // The signal's name, where signals have one ("SIGSEGV").
    std::string nombre;
    std::string salida;
    std::string error;
    // Bytes that arrived on each stream, kept or not: past kSalidaGuardada, more than its text.
    std::size_t llegados = 0;
    std::size_t llegadosError = 0;
    // Where the program waited for input: the bytes of standard output and of standard error
    // it had written by then. Entry k is the wait for input line k; those past the last line
    // are waits for the end of input.
    std::vector<std::size_t> pausas;
    std::vector<std::size_t> erroresEnPausa;
    // False where the system cannot tell a program waiting for input from a busy one: the
    // waits are then only the moments each line had been read.
    bool pausasCiertas = true;
    // It ran at a console of its own (Orden::consola).
    bool consola = false;
};

/// Output kept of each stream; the rest is read and dropped, so a runaway writer neither
/// blocks nor fills memory.
inline constexpr std::size_t kSalidaGuardada = std::size_t{64} << 20;

/// How many times the end of input is typed to a program that keeps reading past it, where a
/// run sees it wait, before it is stopped: more than any of ours reads, a handful at most.
inline constexpr std::size_t kFinesDeEntrada = 100;

/// Appends what of `datos` still fits under kSalidaGuardada, and counts all `n` in `llegados`.
inline void guardar(std::string& destino, std::size_t& llegados, const char* datos, std::size_t n) {
    destino.append(datos, std::min(n, kSalidaGuardada - std::min(destino.size(), kSalidaGuardada)));
    llegados += n;
}

}  // namespace comprobar
