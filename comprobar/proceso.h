// Running the program under test: the one part of comprobar that differs per system.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "casos.h"

namespace comprobar {

/// How to start one run.
struct Orden {
    std::vector<std::string> argumentos;  // [0] is the program, as ubicar gave it; UTF-8
    std::filesystem::path carpeta;        // the working folder
    std::vector<std::pair<std::string, std::string>> entorno;  // set on top of ours
    std::size_t memoria = 0;  // the most memory it may take, in bytes; 0 for no limit
};

/// How a run ended and what it wrote.
struct Resultado {
    // `senal` on Linux, `excepcion` on Windows.
    enum class Fin { normal, senal, excepcion, tiempo };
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
    std::vector<std::size_t> esperas;
    std::vector<std::size_t> erroresAlEsperar;
    // False where the system cannot tell a program waiting for input from a busy one: the
    // waits are then only the moments each line had been read.
    bool esperasCiertas = true;
};

/// Output kept of each stream; the rest is read and dropped, so a runaway writer neither
/// blocks nor fills memory.
inline constexpr std::size_t kSalidaGuardada = std::size_t{64} << 20;

/// Appends what of `datos` still fits under kSalidaGuardada, and counts all `n` in `llegados`.
inline void guardar(std::string& destino, std::size_t& llegados, const char* datos, std::size_t n) {
    destino.append(datos, std::min(n, kSalidaGuardada - std::min(destino.size(), kSalidaGuardada)));
    llegados += n;
}

/// Runs `orden` with its standard input and output on a terminal of ours where the system has
/// them (standard error apart): each line of `lineas` is typed once the program waits for it,
/// then the end of input each time it waits again; its output is read all along. Stops it,
/// with every process it started, after `limite` or when comprobar is interrupted. Nothing, and
/// `problema` said, when it could not start.
std::optional<Resultado> ejecutar(const Orden& orden, const std::vector<std::string>& lineas,
                                  std::chrono::milliseconds limite, std::string& problema);

/// Call once, first. comprobar ignores SIGPIPE from then on (a program that closes its input
/// or its output fails a write of ours; it never ends comprobar), while every program it
/// starts gets every signal at its default. Ctrl-C, SIGTERM and SIGHUP (on Windows, Ctrl-C,
/// Ctrl-Break and closing the console) no longer end comprobar at once: they are noted, a run
/// under way is stopped with all it started, and the caller ends with `terminarSiInterrumpido`.
void atenderSenales();

/// True once one of those signals has arrived.
bool interrumpido();

/// When interrupted, ends comprobar as the signal asked (by the signal itself on Linux);
/// otherwise returns.
void terminarSiInterrumpido();

/// `programa` made ready for Orden: a name with a folder in it is made absolute, a bare name is
/// looked for on PATH. Nothing, and `problema` said, when there is no such runnable file.
std::optional<std::string> ubicar(const std::string& programa, std::string& problema);

/// A process of comprobar's own that runs to its end: a compiler, or comprobar checking one
/// program of a class. Its input is empty; its output and its error go to one file.
struct Encargo {
    std::intptr_t id = 0;  // the process, as the system names it
};

/// Starts `orden` (no memory limit, no terminal) writing its output to the new file `salida`
/// and its error to the new file `error`, or to `salida` too when `error` is empty; nothing,
/// and `problema` said, when it could not start.
std::optional<Encargo> encargar(const Orden& orden, const std::filesystem::path& salida,
                                const std::filesystem::path& error, std::string& problema);

/// Waits at most `plazo` for one of `encargos` to end: its place in the list, and its exit
/// status (-1 when it did not end by itself). Nothing when none ended by then, or once
/// comprobar is interrupted.
std::optional<std::pair<std::size_t, int>> esperarEncargo(const std::vector<Encargo>& encargos,
                                                          std::chrono::milliseconds plazo);

/// Asks each of `encargos` to stop, then waits until all are gone.
void pararEncargos(const std::vector<Encargo>& encargos);

/// Keeps the programs comprobar starts from reaching into it (where the system lets them,
/// as the same user): its memory, its descriptors. For the class mode's comprobar, whose
/// report a student's program must not write.
void cerrarseALosSuyos();

/// How many cores this machine has: how many the class mode runs at a time unless told.
std::size_t nucleos();

/// True when standard error is a terminal: where a progress line can be rewritten.
bool errorEsTerminal();

/// How runs of strangers' programs are shut in here. `programa` is what shuts them in (empty
/// where nothing does); `palabras` says, for the report's first lines, what is and is not
/// kept from them.
struct Encierro {
    std::string programa;
    std::string palabras;
};

/// What this system can shut a class's runs in, found out by trying it.
Encierro encierroPosible();

/// `orden` shut in by `programa`, as encierroPosible gave it. It reads the whole system but
/// the users' and temporary folders and `ocultas`, and within those only the files of
/// `legibles`; it writes only a /tmp of its own, gone when it ends; it has no network. Nothing
/// it starts can reach what is outside either. Unchanged when `programa` is empty.
void encerrar(Orden& orden, const std::string& programa, const std::vector<std::string>& ocultas,
              const std::vector<std::string>& legibles);

/// The system comprobar runs on.
extern const Sistema kEsteSistema;

/// True where a run can tell a program waiting for its input from a busy one (Linux).
bool seVeLaEspera();

/// True when `ejecutable` is a script the system runs through the line #! it starts with.
bool esGuion(const std::string& ejecutable);

/// A new empty folder of ours for one run.
std::optional<std::filesystem::path> carpetaNueva(std::string& problema);

/// The path a UTF-8 text names, and a path's UTF-8 text: Windows' C++ library cannot convert
/// narrow text to a path itself.
std::filesystem::path ruta(std::string_view utf8);
std::string enUtf8(const std::filesystem::path& ruta);

}  // namespace comprobar
