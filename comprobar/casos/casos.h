// The case tables as comprobar reads them: one data file per program, exported from the tables
// our own tests are written in.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sistema/maquina.h"

namespace comprobar {

using Pares = std::vector<std::pair<std::string, std::string>>;

/// The value `pares` gives `nombre`, if any.
inline std::optional<std::string> valorDe(const Pares& pares, std::string_view nombre) {
    for (const auto& [dado, valor] : pares) {
        if (dado == nombre) {
            return valor;
        }
    }
    return std::nullopt;
}

/// The language a program is written in, as far as the cases go: C, C++, or another (Python, a
/// shell script, ...). Each tag counts in some of them.
enum class Lenguaje { c, cpp, otro };

/// The language's name as the tables and --lenguaje write it: "c", "c++", "otro".
constexpr std::string_view nombreDelLenguaje(Lenguaje l) {
    return l == Lenguaje::c ? "c" : l == Lenguaje::cpp ? "c++" : "otro";
}

/// `nombre` as the tables and --lenguaje write it ("c", "c++", "otro"); false for anything else.
bool leerLenguaje(std::string_view nombre, Lenguaje& lenguaje);

/// When the wording of the last line is the implementer's: what any wording must keep.
struct Forma {
    std::string prefijo;              // the output before that line, exactly
    std::vector<std::string> huecos;  // words the line holds, in this order
    std::string final;                // how the line, and the output, end
};

/// One case: the bytes typed, the output and exit status expected, and what the run needs.
/// Texts are as on Linux; `esperado` (reglas.h) gives them for the system checked.
struct Caso {
    std::string nombre;
    std::string entrada;
    std::string salida;
    int estado = 0;
    // Names in the run's folder below are relative paths, parts split by '/'.
    Pares archivos;  // files made in the run's folder before it starts
    Pares entorno;   // environment; "{carpeta}" in a value names that folder
    Pares enlaces;   // symbolic links: name, target
    std::vector<std::pair<std::string, unsigned>> permisos;  // name or "." for the folder, mode
    std::vector<std::string> fifos;
    Pares cuenta;                 // what "{usuario}" and "{clave}" stand for in our own runs
    std::optional<Sistema> solo;  // the one system it is for
    std::optional<std::string> eleccion;  // what it pins down that is the implementer's choice
    std::optional<Forma> forma;
    // The program asks nothing before it reads, so no prompt is looked for.
    bool sinPreguntas = false;
    // The prompt of an answer hidden at a terminal, after which a line end may follow.
    std::optional<std::string> oculta;
    // What it tests beyond the dialogue, such as C's 32-bit integers: tags of the table's.
    std::vector<std::string> etiquetas;
    // The case is about the end of input: waiting past its last line is no fault.
    bool finDeEntrada = false;
};

struct Tabla {
    std::string programa;
    std::string resumen;
    std::vector<Caso> casos;
    Pares etiquetas;  // each tag its cases use, and what it tests, in words
    // The languages each tag counts in; a tag not named counts in C alone.
    std::vector<std::pair<std::string, std::vector<Lenguaje>>> lenguajes;
    // How every prompt of the table ends ("> "): what a program shows at each wait must end
    // so. None: only that it showed something since the wait before.
    std::vector<std::string> finesDePregunta;
};

/// True when the cases tagged `etiqueta` count for a program in `lenguaje`.
bool cuentaEn(const Tabla& tabla, std::string_view etiqueta, Lenguaje lenguaje);

/// The table in the file `ruta`; nothing when it cannot be read or is refused, and `problema`
/// says why (naming the file, and the case and field at fault) unless there is no such file.
/// A file is refused whole when it is larger than a few MiB, nests deeper than its format,
/// is not its format to the letter (a field unknown, missing, of another type or out of
/// range; `programa` not the file's name), names something in the case's folder by anything
/// but a relative path inside it that every system reads alike, reaches a name through a
/// file, FIFO or link of its own, sets the mode of one of its links, or sets an environment
/// variable the programs do not read.
std::optional<Tabla> leerTabla(const std::filesystem::path& ruta, std::string& problema);

/// `t` as a case file: its program, summary and each case's name, input, output and status,
/// texts that are not UTF-8 as {"hex": …}.
std::string enJson(const Tabla& t);

/// Every table in `carpeta` that can be read, by program name; `problemas` gets why each
/// other file was refused.
std::vector<Tabla> leerTablas(const std::filesystem::path& carpeta,
                              std::vector<std::string>& problemas);

}  // namespace comprobar
