// Running the program under test: the one part of comprobar that differs per system.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace comprobar {

/// How to start one run.
struct Orden {
    std::vector<std::string> argumentos;  // [0] is the program, as ubicar gave it; UTF-8
    std::filesystem::path carpeta;        // the working folder
    std::vector<std::pair<std::string, std::string>> entorno;  // set on top of ours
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
    // Bytes of standard output that had arrived when the program was handed input line k
    // (`dadas`) and when it had taken all of it (`tomadas`); a line it never took is left out.
    std::vector<std::size_t> dadas;
    std::vector<std::size_t> tomadas;
};

/// Output kept of each stream; the rest is read and dropped, so a runaway writer neither
/// blocks nor fills memory.
inline constexpr std::size_t kSalidaGuardada = std::size_t{64} << 20;

/// Appends what of `datos` still fits under kSalidaGuardada, and counts all `n` in `llegados`.
inline void guardar(std::string& destino, std::size_t& llegados, const char* datos, std::size_t n) {
    destino.append(datos, std::min(n, kSalidaGuardada - std::min(destino.size(), kSalidaGuardada)));
    llegados += n;
}

/// Runs `orden`, typing `lineas` one at a time, each once the program has taken the one before,
/// then closing its input; reads its standard output and error all along. Stops it, with every
/// process it started, after `limite`. Nothing, and `problema` said, when it could not start.
std::optional<Resultado> ejecutar(const Orden& orden, const std::vector<std::string>& lineas,
                                  std::chrono::milliseconds limite, std::string& problema);

/// `programa` made ready for Orden: a name with a folder in it is made absolute, a bare name is
/// looked for on PATH. Nothing, and `problema` said, when there is no such runnable file.
std::optional<std::string> ubicar(const std::string& programa, std::string& problema);

/// A new empty folder of ours for one run.
std::optional<std::filesystem::path> carpetaNueva(std::string& problema);

/// The path a UTF-8 text names, and a path's UTF-8 text: Windows' C++ library cannot convert
/// narrow text to a path itself.
std::filesystem::path ruta(std::string_view utf8);
std::string enUtf8(const std::filesystem::path& ruta);

/// Makes a FIFO at `ruta`; false where the system has none.
bool hacerFifo(const std::filesystem::path& ruta);

}  // namespace comprobar
