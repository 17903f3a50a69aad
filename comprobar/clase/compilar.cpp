#include "clase/compilar.h"

#include <algorithm>

#include "sistema/rutas.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// A name a folder can show it by: parts apart by '/', none empty nor a step up or in place.
bool nombrable(std::string_view nombre) {
    while (true) {
        const auto barra = nombre.find('/');
        const auto parte = nombre.substr(0, barra);
        if (parte.empty() || parte == "." || parte == "..") {
            return false;
        }
        if (barra == std::string_view::npos) {
            return true;
        }
        nombre.remove_prefix(barra + 1);
    }
}

std::string dentro(const Archivo& a) { return std::string(kCarpetaDeFuentes) + "/" + a.nombre; }

}  // namespace

std::optional<std::vector<Archivo>> fuentesDadas(const std::vector<Archivo>& suyos,
                                                 const std::filesystem::path& fuente) {
    const auto propia = std::find_if(suyos.begin(), suyos.end(), [&](const Archivo& a) {
        return a.ruta == fuente && a.propio && nombrable(a.nombre);
    });
    if (propia == suyos.end()) {
        return std::nullopt;
    }
    // The source first, so that no other file of the same name can stand for it.
    std::vector<Archivo> r{*propia};
    for (const auto& a : suyos) {
        const bool dado =
            std::any_of(r.begin(), r.end(), [&](const Archivo& b) { return b.nombre == a.nombre; });
        if (r.size() < kEntradasLeibles && a.propio && !dado && nombrable(a.nombre)) {
            r.push_back(a);
        }
    }
    return r;
}

Orden ordenDeCompilar(std::vector<std::string> compilador, bool enC,
                      const std::filesystem::path& fuente, const std::vector<Archivo>& dadas,
                      const std::filesystem::path& programa, const Encierro& encierro,
                      std::size_t memoria) {
    const std::string salida = canonica(enUtf8(programa.parent_path()));
    const bool encerrado = !encierro.programa.empty();
    const auto propia = std::find_if(dadas.begin(), dadas.end(),
                                     [&](const Archivo& a) { return a.ruta == fuente; });
    // Where it compiles, and the source's name there: shut in, as the student named them (a
    // source not given is not there to compile).
    const auto donde = !encerrado ? fuente
                       : propia == dadas.end()
                           ? ruta(std::string(kCarpetaDeFuentes)) / fuente.filename()
                           : ruta(dentro(*propia));
    // Warned of for the student's page, never failed for: the teacher's words come after.
    compilador.insert(compilador.begin() + 1, "-Wall");
    // Its language said, not left to the ending ("Media.C" is a C++ name to gcc), and the
    // source named from its folder, so that "-o_x.c" or "@x.c" is a file and not an option.
    compilador.insert(compilador.end(),
                      {"-o", enUtf8(ruta(salida) / programa.filename()), "-x", enC ? "c" : "c++",
                       "./" + enUtf8(donde.filename()), "-x", "none"});
    if (enC) {
        compilador.emplace_back("-lm");  // as a learner's C needs it for <math.h>
    }
    Orden orden{std::move(compilador), donde.parent_path(), {}};
    orden.memoria = memoria;
    if (!encerrado) {
        return orden;
    }
    // The student's own files only, read-only, under the names they gave them: no classmate's
    // beside them in a folder without folders, nothing of the teacher's, no link out; no
    // terminal to wait on, no /dev/tty to read the teacher's keys from.
    Muros muros{{{orden.argumentos[0], orden.argumentos[0]}},
                {salida},
                {},
                kTamanoPropio,
                enUtf8(donde.parent_path()),
                false};
    for (const auto& a : dadas) {
        muros.ajenos.emplace_back(enUtf8(a.ruta), dentro(a));
    }
    encerrar(orden, encierro.programa, muros);
    return orden;
}

std::string limiteDelCompilador(bool vencido, std::string_view salida,
                                std::chrono::milliseconds tiempo, std::size_t memoria) {
    if (vencido) {
        return "el compilador pasó de " + segundosEnPalabras(tiempo) + " s";
    }
    for (const std::string_view falta :
         {"out of memory", "memory exhausted", "Cannot allocate memory", "std::bad_alloc"}) {
        if (salida.find(falta) != std::string_view::npos) {
            return "el compilador pasó de " + std::to_string(memoria >> 20) + " MiB";
        }
    }
    return {};
}

}  // namespace comprobar
