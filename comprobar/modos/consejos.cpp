#include "modos/consejos.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <utility>

#include "sistema.h"
#include "sistema/imagen.h"
#include "sistema/maquina.h"
#include "sistema/rutas.h"
#include "sistema/ubicar.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// The bytes of the file `ejecutable` (iostreams are not ours to use: the console layer owns the
// streams); "" when it cannot be read.
std::string bytesDe(const std::string& ejecutable) {
    std::string contenido;
    return cimientos::leerArchivo(ejecutable, kEjecutableMaximo, contenido) ==
                   cimientos::Lectura::bien
               ? contenido
               : std::string();
}

}  // namespace

// A file that cannot be read (or is empty) is taken for one, for the system to say what is
// wrong with it.
bool esBinario(const std::string& ejecutable) {
    const std::string contenido = bytesDe(ejecutable);
    return contenido.empty() || contenido.starts_with("MZ") ||
           contenido.starts_with(
               "\x7f"
               "ELF");
}

// What the learner meant by a command that names no runnable file, told from its extension
// when it names a file here: a script for its interpreter, a source to build first. "" else.
std::string queQuisoDecir(const std::string& programa, const std::string& dado) {
    std::error_code e;
    if (!std::filesystem::is_regular_file(ruta(dado), e)) {
        return "";
    }
    const std::string nombre = dado.starts_with("./") ? dado.substr(2) : dado;
    const std::string extension = minusculas(enUtf8(ruta(nombre).extension()));
    const std::string base = enUtf8(ruta(nombre).stem());
    // Each script's ending and the interpreter that runs it.
    const std::pair<std::string_view, std::string_view> kInterpretes[] = {
        {".py", kPython}, {".sh", "bash"}, {".js", "node"}, {".java", "java"}};
    const auto* const i = std::find_if(std::begin(kInterpretes), std::end(kInterpretes),
                                       [&](const auto& cual) { return extension == cual.first; });
    if (i != std::end(kInterpretes)) {
        return "; es un guion: dáselo a su intérprete, «comprobar " + visible(programa) + " " +
               std::string(i->second) + " " + visible(nombre) + "»";
    }
    const bool c = extension == ".c";
    if (c || extension == ".cpp" || extension == ".cc" || extension == ".cxx") {
        const std::string salida = base + std::string(kExtensionEjecutable);
        return "; es un archivo fuente: compílalo antes, «" +
               std::string(c ? kCompiladorC : kCompiladorCxx) + " " + visible(nombre) + " -o " +
               visible(salida) + "», y dale el ejecutable, «comprobar " + visible(programa) +
               " ./" + visible(salida) + "»";
    }
    return "";
}

// A script whose #! line ends in CR (saved with Windows' line ends) names an interpreter that
// does not exist ("python3\r"): every case would end with status 127 and the system's words.
std::string avisoDeGuion(const std::string& programa, const std::string& ejecutable) {
    if (!esGuion(ejecutable)) {
        return "";
    }
    const std::string contenido = bytesDe(ejecutable);
    const std::string linea = contenido.substr(0, contenido.find('\n'));
    if (!linea.ends_with('\r')) {
        return "";
    }
    const std::string nombre = enUtf8(ruta(ejecutable).filename());
    // The interpreter is the line's last word (env's argument, or the path itself).
    std::string orden = linea.substr(0, linea.find_last_not_of(" \t\r") + 1);
    orden = enUtf8(ruta(orden.substr(orden.find_last_of(" \t/") + 1)).filename());
    return partido("El guion tiene finales de línea de Windows (CR LF): su primera línea, «" +
                       visible(linea) +
                       "», pide un intérprete que no existe, con el \\r en su nombre. Guárdalo "
                       "con finales de línea LF (en el editor, «LF»; o «dos2unix " +
                       visible(nombre) + "»), o dáselo a su intérprete: «comprobar " +
                       visible(programa) + " " + visible(orden) + " " + visible(nombre) + "».",
                   "");
}

// The runtime's DLLs (libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll: the only ones
// whose names begin with "lib") a MinGW build imports and has not beside it. The system's own
// are found in the system's folder.
std::vector<std::string> dllsQueFaltan(const std::string& ejecutable) {
    const std::string contenido = bytesDe(ejecutable);
    std::vector<std::string> r;
    const auto carpeta = ruta(ejecutable).parent_path();
    for (const auto& dll : dllsImportadas(contenido)) {
        std::error_code e;
        if (minusculas(dll).starts_with("lib") &&
            !std::filesystem::exists(carpeta / ruta(dll), e)) {
            r.push_back(dll);
        }
    }
    return r;
}

}  // namespace comprobar
