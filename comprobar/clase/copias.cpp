#include "clase/copias.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <numeric>
#include <optional>

#include "sistema.h"
#include "sistema/encargo.h"
#include "sistema/encierro.h"
#include "sistema/rutas.h"
#include "sistema/senales.h"
#include "sistema/ubicar.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// The comparers read strangers' sources, and take up to twenty times their size in memory: shut
// in as a compiler is, with this much memory and time for all their runs together.
constexpr std::size_t kMemoriaDeCopias = std::size_t{1024} << 20;
constexpr std::chrono::seconds kPlazoDeCopias{60};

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
void anotar(Clase& c, std::size_t programa, std::size_t a, std::size_t b, int porcentaje,
            bool identicos) {
    if (a == b) {
        return;
    }
    const std::size_t uno = std::min(a, b), otro = std::max(a, b);
    const auto i = std::find_if(c.parecidos.begin(), c.parecidos.end(), [&](const Parecido& p) {
        return p.programa == programa && p.alumno == uno && p.otro == otro;
    });
    if (i == c.parecidos.end()) {
        c.parecidos.push_back({programa, uno, otro, porcentaje, identicos});
    } else {
        i->porcentaje = std::max(i->porcentaje, porcentaje);
        i->identicos = i->identicos || identicos;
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
// A group of sources handed to sim: by the names it is given them, which its answer uses; the
// file its answer goes to; its comparer.
struct Pedido {
    const std::vector<const Fuente*>* grupo = nullptr;
    std::vector<std::string> nombres;
    std::filesystem::path salida;
    std::string comparador;
};

// Byte for byte the same, whatever the kind.
void anotarIdenticas(const std::vector<Fuente>& fuentes, Clase& c) {
    std::map<std::pair<std::size_t, std::string>, std::vector<std::size_t>> iguales;
    for (const auto& f : fuentes) {
        if (f.tipo != Tipo::ejecutable) {
            iguales[{f.programa, leer(f.ruta)}].push_back(f.alumno);
        }
    }
    for (const auto& [clave, alumnos] : iguales) {
        for (std::size_t i = 0; i < alumnos.size(); ++i) {
            for (std::size_t j = i + 1; j < alumnos.size(); ++j) {
                anotar(c, clave.first, alumnos[i], alumnos[j], 100, true);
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

// sim for `grupo` at `sim`, shut in by `encierro` (empty for not at all), given the sources by
// the names it sees them at.
Pedido pedir(const std::vector<const Fuente*>& grupo, const std::string& sim,
             const std::string& encierro, Orden& orden) {
    Pedido p{&grupo, {}, {}, {}};
    Muros muros{{{sim, sim}}, {}, {}, kTamanoPropio, "/tmp", false};
    for (const auto* f : grupo) {
        const std::string fuera = canonica(enUtf8(f->ruta));
        p.nombres.push_back(encierro.empty()
                                ? fuera
                                : "/clase/fuentes/" + std::to_string(p.nombres.size()) + "/" +
                                      enUtf8(f->ruta.filename()));
        muros.legibles.emplace_back(fuera, p.nombres.back());
        orden.argumentos.push_back(p.nombres.back());
    }
    orden.memoria = kMemoriaDeCopias;
    encerrar(orden, encierro, muros);
    return p;
}

// Starts sim once per group of two sources or more; the comparers not found go to `faltan`.
std::vector<Pedido> lanzarSim(const Grupos& grupos, const std::filesystem::path& carpeta,
                              const std::string& encierro, std::vector<Encargo>& encargos,
                              std::vector<std::string>& faltan) {
    std::vector<Pedido> suyos;
    for (const auto& [clave, grupo] : grupos) {
        if (grupo.size() < 2) {
            continue;
        }
        std::string problema;
        const std::string nombre(comparador(clave.second));
        const auto sim = ubicar(nombre, problema);
        if (!sim) {
            if (std::find(faltan.begin(), faltan.end(), nombre) == faltan.end()) {
                faltan.push_back(nombre);
            }
            continue;
        }
        Orden orden{
            {*sim, "-e", "-p", "-t", std::to_string(kParecidoMinimo), "-w", "10000"}, carpeta, {}};
        Pedido p = pedir(grupo, canonica(*sim), encierro, orden);
        p.salida = carpeta / ruta("sim" + std::to_string(suyos.size()) + ".txt");
        p.comparador = nombre;
        if (const auto e = encargar(orden, p.salida, {}, problema)) {
            encargos.push_back(*e);
            suyos.push_back(std::move(p));
        }
    }
    return suyos;
}

// Until every sim has ended, or kPlazoDeCopias has passed and the rest are stopped: whether
// each ended well. Nothing when interrupted, the rest stopped.
std::optional<std::vector<bool>> esperarTodos(std::vector<Encargo> encargos) {
    std::vector<bool> bien(encargos.size(), false);
    std::vector<std::size_t> cuales(encargos.size());
    std::iota(cuales.begin(), cuales.end(), std::size_t{0});
    const auto hasta = std::chrono::steady_clock::now() + kPlazoDeCopias;
    while (!encargos.empty()) {
        const auto fin = aguardarEncargo(encargos, std::chrono::seconds(1));
        if (interrumpido()) {
            pararEncargos(encargos);
            return std::nullopt;
        }
        if (fin) {
            bien[cuales[fin->first]] = fin->second == 0;
            encargos.erase(encargos.begin() + static_cast<std::ptrdiff_t>(fin->first));
            cuales.erase(cuales.begin() + static_cast<std::ptrdiff_t>(fin->first));
        } else if (std::chrono::steady_clock::now() >= hasta) {
            pararEncargos(encargos);
            break;
        }
    }
    return bien;
}

// The pairs each sim that ended well found alike enough; the comparers that did not go to
// `fallan`.
void anotarSim(const std::vector<Pedido>& suyos, const std::vector<bool>& bien,
               std::vector<std::string>& fallan, Clase& c) {
    for (std::size_t i = 0; i < suyos.size(); ++i) {
        const auto& [grupo, nombres, salida, sim] = suyos[i];
        if (!bien[i]) {
            if (std::find(fallan.begin(), fallan.end(), sim) == fallan.end()) {
                fallan.push_back(sim);
            }
            continue;
        }
        for (const auto& [a, b, n] : leerSim(leer(salida), nombres)) {
            if (n >= kParecidoMinimo) {
                anotar(c, (*grupo)[a]->programa, (*grupo)[a]->alumno, (*grupo)[b]->alumno, n,
                       false);
            }
        }
    }
}

std::string enLista(const std::vector<std::string>& nombres) {
    std::string lista;
    for (const auto& n : nombres) {
        lista += (lista.empty() ? "" : ", ") + n;
    }
    return lista;
}

// Whether the search was whole, and why not when a comparer is missing or did not end well.
void anotarFaltan(const std::vector<std::string>& faltan, const std::vector<std::string>& fallan,
                  Clase& c) {
    c.parecidosBuscados = faltan.empty() && fallan.empty();
    if (!faltan.empty()) {
        c.sinParecidos = "no se encuentra " + enLista(faltan) + " (el paquete similarity-tester)";
    }
    if (!fallan.empty()) {
        c.sinParecidos += (c.sinParecidos.empty() ? "" : "; ") + enLista(fallan) +
                          " no terminó bien en " + std::to_string(kPlazoDeCopias.count()) +
                          " s y " + std::to_string(kMemoriaDeCopias >> 20) + " MiB";
    }
    if (!c.parecidosBuscados) {
        c.sinParecidos += "; solo se buscaron entregas idénticas";
    }
}

// The sources compared: all but those over kFuenteComparable bytes, each of which is said in
// its student's notes.
std::vector<Fuente> comparables(const std::vector<Fuente>& fuentes, Clase& c) {
    std::vector<Fuente> r;
    for (const auto& f : fuentes) {
        std::error_code e;
        const auto bytes = std::filesystem::file_size(f.ruta, e);
        if (e || bytes <= kFuenteComparable || f.tipo == Tipo::ejecutable) {
            r.push_back(f);
        } else {
            c.alumnos[f.alumno].notas.push_back(
                visible(enUtf8(f.ruta.filename())) +
                ": no se comparó con las demás entregas, que pasa de " +
                std::to_string(kFuenteComparable >> 10) + " KiB");
        }
    }
    return r;
}

}  // namespace

void buscarParecidos(const std::vector<Fuente>& todas, const std::filesystem::path& carpeta,
                     const std::string& encierro, Clase& c) {
    const auto fuentes = comparables(todas, c);
    anotarIdenticas(fuentes, c);
    // The groups outlive the sim runs: each run points at its own.
    const Grupos grupos = agrupar(fuentes);
    std::vector<Encargo> encargos;
    std::vector<std::string> faltan, fallan;
    const auto suyos = lanzarSim(grupos, carpeta, encierro, encargos, faltan);
    const auto bien = esperarTodos(std::move(encargos));
    if (!bien) {
        return;
    }
    anotarSim(suyos, *bien, fallan, c);
    std::sort(c.parecidos.begin(), c.parecidos.end(), [](const Parecido& x, const Parecido& y) {
        return std::tie(x.programa, x.alumno, x.otro) < std::tie(y.programa, y.alumno, y.otro);
    });
    anotarFaltan(faltan, fallan, c);
}

}  // namespace comprobar
