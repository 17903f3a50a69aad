/*
 * Finds the pairs of students whose sources for one program are alike and notes them in the class.
 * Byte-identical sources are matched first, in memory; then sim runs as a child process for each
 * program and kind, and its answers are read back from files in the given folder. Both paths go
 * through `anotar`, which keeps one entry per pair. The answer files are read only after the wait
 * for the sims has ended uninterrupted, and the lists of pointers built for the launch serve again
 * to turn sim's file names into students.
 */
#include "clase/copias.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

#include "sistema.h"
#include "sistema/encargo.h"
#include "sistema/rutas.h"
#include "sistema/senales.h"
#include "sistema/ubicar.h"

namespace comprobar {

namespace {

// The comparer for sources of a kind; executables are not compared.
std::string_view comparador(Tipo t) {
    switch (t) {
        case Tipo::c:
            return "sim_c";
        case Tipo::cxx:
            return "sim_c++";
        case Tipo::python:
            return "sim_text";
        case Tipo::ejecutable:
            break;
    }
    // Not reached from `lanzarSim`, because `agrupar` leaves executables out of the groups.
    return "";
}

std::string leer(const std::filesystem::path& archivo) {
    std::string texto;
    (void)cimientos::leerArchivo(enUtf8(archivo), std::size_t{1} << 20, texto);
    return texto;
}

// A pair of students once, the higher share kept.
void anotar(Clase& c, std::size_t programa, std::size_t a, std::size_t b, int porcentaje) {
    // Two sources of one student for the same program can match each other; that is no pair.
    if (a == b) {
        return;
    }
    // Smaller index first, so that (5, 2) and (2, 5) find the same entry.
    const std::size_t uno = std::min(a, b), otro = std::max(a, b);
    const auto i = std::find_if(c.parecidos.begin(), c.parecidos.end(), [&](const Parecido& p) {
        return p.programa == programa && p.alumno == uno && p.otro == otro;
    });
    if (i == c.parecidos.end()) {
        c.parecidos.push_back({programa, uno, otro, porcentaje});
    } else {
        // Sim can give a share in each direction: 40 and then 90 leaves 90, and a pair already
        // noted as identical stays at 100.
        i->porcentaje = std::max(i->porcentaje, porcentaje);
    }
}

}  // namespace

std::vector<std::tuple<std::size_t, std::size_t, int>> leerSim(
    std::string_view texto, const std::vector<std::string>& archivos) {
    constexpr std::string_view kConsta = " consists for ", kDe = " % of ", kFin = " material";
    std::vector<std::tuple<std::size_t, std::size_t, int>> r;
    const auto indice = [&](std::string_view nombre) -> std::optional<std::size_t> {
        const auto i = std::find(archivos.begin(), archivos.end(), nombre);
        return i == archivos.end() ? std::nullopt
                                   : std::optional<std::size_t>(i - archivos.begin());
    };
    while (!texto.empty()) {
        std::string_view linea = texto.substr(0, texto.find('\n'));
        // The last line may have no newline; without the `min`, the extra 1 would go past the end
        // of the view, which is undefined.
        texto.remove_prefix(std::min(texto.size(), linea.size() + 1));
        const auto consta = linea.find(kConsta);
        const auto de = linea.rfind(kDe);
        if (consta == std::string_view::npos || de == std::string_view::npos || de < consta ||
            !linea.ends_with(kFin)) {
            continue;
        }
        // `from_chars` leaves `n` alone when it can't read a number, so -1 marks the line to be
        // dropped below.
        int n = -1;
        const auto numero = linea.substr(consta + kConsta.size(), de - consta - kConsta.size());
        (void)std::from_chars(numero.data(), numero.data() + numero.size(), n);
        const auto a = indice(linea.substr(0, consta));
        const auto b =
            indice(linea.substr(de + kDe.size(), linea.size() - kFin.size() - de - kDe.size()));
        if (a && b && n >= 0) {
            r.emplace_back(*a, *b, n);
        }
    }
    return r;
}

namespace {

using Grupos = std::map<std::pair<std::size_t, Tipo>, std::vector<const Fuente*>>;
// A group of sources handed to sim, and the file its answer goes to.
using Pedido = std::pair<const std::vector<const Fuente*>*, std::filesystem::path>;

// Byte for byte the same, whatever the kind.
void anotarIdenticas(const std::vector<Fuente>& fuentes, Clase& c) {
    // The whole content is part of the key, so students end up in one list only when program and
    // bytes both agree.
    std::map<std::pair<std::size_t, std::string>, std::vector<std::size_t>> iguales;
    for (const auto& f : fuentes) {
        if (f.tipo != Tipo::ejecutable) {
            iguales[{f.programa, leer(f.ruta)}].push_back(f.alumno);
        }
    }
    for (const auto& [clave, alumnos] : iguales) {
        // Each pair once: students 1, 2 and 4 give (1, 2), (1, 4) and (2, 4).
        for (std::size_t i = 0; i < alumnos.size(); ++i) {
            for (std::size_t j = i + 1; j < alumnos.size(); ++j) {
                anotar(c, clave.first, alumnos[i], alumnos[j], 100);
            }
        }
    }
}

// The sources sim compares together: one program, one kind.
Grupos agrupar(const std::vector<Fuente>& fuentes) {
    Grupos grupos;
    for (const auto& f : fuentes) {
        if (f.tipo != Tipo::ejecutable) {
            // Points into the caller's vector, which must not grow or move while the groups are in
            // use.
            grupos[{f.programa, f.tipo}].push_back(&f);
        }
    }
    return grupos;
}

// Starts sim once per group of two sources or more; the comparers not found go to `faltan`.
std::vector<Pedido> lanzarSim(const Grupos& grupos, const std::filesystem::path& carpeta,
                              std::vector<Encargo>& encargos, std::vector<std::string>& faltan) {
    std::vector<Pedido> suyos;
    for (const auto& [clave, grupo] : grupos) {
        if (grupo.size() < 2) {
            continue;
        }
        std::string problema;
        const std::string nombre(comparador(clave.second));
        const auto sim = ubicar(nombre, problema);
        if (!sim) {
            // Several programs may need the same comparer; it is named once.
            if (std::find(faltan.begin(), faltan.end(), nombre) == faltan.end()) {
                faltan.push_back(nombre);
            }
            continue;
        }
        Orden orden{
            {*sim, "-e", "-p", "-t", std::to_string(kParecidoMinimo), "-w", "10000"}, carpeta, {}};
        for (const auto* f : grupo) {
            orden.argumentos.push_back(enUtf8(f->ruta));
        }
        // Numbered by the sims started so far, so each `Pedido` has its own file.
        const auto salida = carpeta / ruta("sim" + std::to_string(suyos.size()) + ".txt");
        if (const auto e = encargar(orden, salida, {}, problema)) {
            encargos.push_back(*e);
            suyos.emplace_back(&grupo, salida);
        }
    }
    return suyos;
}

// Until every sim has ended; false when interrupted, the rest stopped.
bool esperarTodos(std::vector<Encargo>& encargos) {
    while (!encargos.empty()) {
        const auto fin = aguardarEncargo(encargos, std::chrono::seconds(1));
        if (interrumpido()) {
            pararEncargos(encargos);
            return false;
        }
        if (fin) {
            // Erasing shifts the later indices, so each turn asks again with the shortened list.
            encargos.erase(encargos.begin() + static_cast<std::ptrdiff_t>(fin->first));
        }
    }
    return true;
}

// The pairs each sim found alike enough.
void anotarSim(const std::vector<Pedido>& suyos, Clase& c) {
    for (const auto& [grupo, salida] : suyos) {
        // Spelled as `lanzarSim` passed them and in the group's order, so that an index from
        // `leerSim` is also an index into `grupo`.
        std::vector<std::string> nombres(grupo->size());
        std::transform(grupo->begin(), grupo->end(), nombres.begin(),
                       [](const Fuente* f) { return enUtf8(f->ruta); });
        for (const auto& [a, b, n] : leerSim(leer(salida), nombres)) {
            if (n >= kParecidoMinimo) {
                anotar(c, (*grupo)[a]->programa, (*grupo)[a]->alumno, (*grupo)[b]->alumno, n);
            }
        }
    }
}

// Whether the search was whole, and why not when a comparer is missing.
void anotarFaltan(const std::vector<std::string>& faltan, Clase& c) {
    // Reached only when the wait wasn't interrupted; until then the field keeps its earlier value.
    c.parecidosBuscados = faltan.empty();
    if (!faltan.empty()) {
        std::string lista;
        for (const auto& f : faltan) {
            lista += (lista.empty() ? "" : ", ") + f;
        }
        c.sinParecidos = "no se encuentra " + lista +
                         " (el paquete similarity-tester); solo se buscaron entregas idénticas";
    }
}

}  // namespace

void buscarParecidos(const std::vector<Fuente>& fuentes, const std::filesystem::path& carpeta,
                     Clase& c) {
    // Needs no comparer, so these pairs are noted even when sim is missing.
    anotarIdenticas(fuentes, c);
    // The groups outlive the sim runs: each run points at its own.
    const Grupos grupos = agrupar(fuentes);
    std::vector<Encargo> encargos;
    std::vector<std::string> faltan;
    const auto suyos = lanzarSim(grupos, carpeta, encargos, faltan);
    if (!esperarTodos(encargos)) {
        // The identical pairs already noted stay, not yet sorted.
        return;
    }
    anotarSim(suyos, c);
    // `anotar` keeps program and pair unique, so no two entries tie and the order doesn't depend
    // on which was noted first.
    std::sort(c.parecidos.begin(), c.parecidos.end(), [](const Parecido& x, const Parecido& y) {
        return std::tie(x.programa, x.alumno, x.otro) < std::tie(y.programa, y.alumno, y.otro);
    });
    anotarFaltan(faltan, c);
}

}  // namespace comprobar
