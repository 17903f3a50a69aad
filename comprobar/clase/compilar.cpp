#include "clase/compilar.h"

#include "sistema/rutas.h"
#include "visible/visible.h"

namespace comprobar {

Orden ordenDeCompilar(std::vector<std::string> compilador, bool enC,
                      const std::filesystem::path& fuente, const std::filesystem::path& programa,
                      const Encierro& encierro, std::size_t memoria) {
    const std::string carpeta = canonica(enUtf8(fuente.parent_path()));
    const std::string salida = canonica(enUtf8(programa.parent_path()));
    const std::string nombre = enUtf8(fuente.filename());
    compilador.insert(compilador.end(), {"-o", enUtf8(ruta(salida) / programa.filename()), nombre});
    if (enC) {
        compilador.emplace_back("-lm");  // as a learner's C needs it for <math.h>
    }
    Orden orden{std::move(compilador), ruta(carpeta), {}};
    orden.memoria = memoria;
    // Its own folder only, read-only: no classmate's file, nothing of the teacher's, no link
    // out; no terminal to wait on, no /dev/tty to read the teacher's keys from.
    encerrar(orden, encierro.programa,
             {{{carpeta, carpeta}, {orden.argumentos[0], orden.argumentos[0]}},
              {salida},
              {},
              kTamanoPropio,
              carpeta,
              false});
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
