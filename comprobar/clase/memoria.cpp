#include "clase/memoria.h"

#include <algorithm>
#include <map>
#include <optional>

#include "sistema.h"
#include "sistema/encierro.h"
#include "sistema/rutas.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// Fingerprints of what every key shares: comprobar's own bytes (a new build judges anew), each
// tool's, and each column's case table.
struct Huellas {
    std::string propia;
    std::map<std::string, std::string> deHerramientas;
    std::vector<std::string> deTablas;
    // What a compiler reads in each folder, read once: Moodle's files without folders share one.
    std::map<std::string, std::optional<std::string>> deCarpetas;
    std::vector<std::filesystem::path> nuestras;  // the class's folders a key leaves out
};

std::string leer(const std::filesystem::path& archivo) {
    std::string texto;
    (void)cimientos::leerArchivo(enUtf8(archivo), kSalidaGuardada, texto);
    return texto;
}

Huellas huellasDe(const Medios& m, const std::filesystem::path& carpetaClase) {
    Huellas r{huella(leer(ruta(m.h.comprobar))), {}, {}, {}, carpetasNuestras(carpetaClase)};
    for (const auto& h : {m.h.cc, m.h.cxx, m.h.python}) {
        r.deHerramientas.emplace(h, h.empty() ? "" : huella(leer(ruta(h))));
    }
    for (const auto& programa : m.plan.clase.programas) {
        r.deTablas.push_back(huella(leer(m.casos / ruta(programa + ".json"))));
    }
    return r;
}

// All that decides `t`'s result: the source's bytes, for a compiled one every file beside it,
// and what compiles, runs and judges it; "" when what the compiler reads could not all be read.
std::string claveDe(const Medios& m, Huellas& h, const Tarea& t) {
    const std::string fuente = leer(t.entregado);
    const bool compilada = t.tipo == Tipo::c || t.tipo == Tipo::cxx;
    std::optional<std::string> carpeta = std::string();
    if (compilada) {
        const std::string donde = canonica(enUtf8(t.entregado.parent_path()));
        const auto leida = h.deCarpetas.find(donde);
        carpeta = leida != h.deCarpetas.end()
                      ? leida->second
                      : h.deCarpetas.emplace(donde, legible(ruta(donde), h.nuestras)).first->second;
    }
    if (!carpeta) {
        return "";
    }
    const std::string& usada = t.tipo == Tipo::c     ? m.h.cc
                               : t.tipo == Tipo::cxx ? m.h.cxx
                                                     : m.h.python;
    std::vector<std::string> partes{"comprobar", h.propia, std::to_string(static_cast<int>(t.tipo)),
                                    t.tipo == Tipo::c     ? m.o.cc
                                    : t.tipo == Tipo::cxx ? m.o.cxx
                                                          : m.o.python,
                                    usada,
                                    // The compiler or interpreter itself: a new one judges anew.
                                    h.deHerramientas.at(usada), h.deTablas[t.programa]};
    // Its request: limits, rules, language, tags, account.
    const auto peticion = ordenDeComprobar(m, t, {}, {}, {});
    partes.insert(partes.end(), peticion.begin(), peticion.end());
    partes.push_back(m.encierro.palabras);
    std::vector<std::string_view> vistas(partes.begin(), partes.end());
    vistas.emplace_back(fuente);
    vistas.emplace_back(*carpeta);
    return clave(vistas);
}

// How a student is kept among the last results.
std::string alumnoGuardado(const Alumno& a) { return a.nombre + "\t" + a.identificador; }

bool nombrado(const std::vector<std::string>& nombres, const Alumno& a) {
    return std::any_of(nombres.begin(), nombres.end(),
                       [&](const auto& n) { return n == a.nombre || n == a.identificador; });
}

// The result of the `k`-th task kept from before, taken into `clase`; false when there is none.
bool tomar(const Medios& m, std::size_t k, Clase& clase, Memoria& memoria) {
    const Tarea& t = m.plan.tareas[k];
    const Alumno& a = clase.alumnos[t.alumno];
    const std::string& programa = clase.programas[t.programa];
    const bool otro = !m.o.alumnos.empty() && !nombrado(m.o.alumnos, a);
    auto& suyos = memoria.ultimos[alumnoGuardado(a)];
    const auto nombre = suyos.find(programa);
    auto hecho = otro && nombre != suyos.end()
                     ? recordadoPorNombre(memoria.carpeta, nombre->second)
                     : (otro ? std::nullopt : recordado(memoria.carpeta, memoria.claves[k]));
    if (!hecho) {
        return false;
    }
    ++(otro ? memoria.deAntes : memoria.tomados);
    if (!otro) {
        suyos[programa] = huella(memoria.claves[k]);
    }
    Entrega& e = clase.alumnos[t.alumno].entregas[t.programa];
    hecho->archivo = e.archivo;
    hecho->eleccion = e.eleccion;
    e = std::move(*hecho);
    return true;
}

}  // namespace

bool tomarGuardados(const Medios& m, const std::filesystem::path& carpetaClase, Clase& clase,
                    Memoria& memoria, std::string& problema) {
    memoria.carpeta = carpetaClase / ruta(std::string(kCarpetaGuardada));
    memoria.ultimos = leerUltimos(memoria.carpeta).value_or(Ultimos{});
    const auto nadie = std::find_if(m.o.alumnos.begin(), m.o.alumnos.end(), [&](const auto& n) {
        return std::none_of(clase.alumnos.begin(), clase.alumnos.end(),
                            [&](const Alumno& a) { return a.nombre == n || a.identificador == n; });
    });
    if (nadie != m.o.alumnos.end()) {
        problema = "no hay ningún alumno «" + visible(*nadie) + "» en la clase";
        return false;
    }
    Huellas huellas = huellasDe(m, carpetaClase);
    for (std::size_t k = 0; k < m.plan.tareas.size(); ++k) {
        memoria.claves.push_back(claveDe(m, huellas, m.plan.tareas[k]));
        if (!tomar(m, k, clase, memoria)) {
            memoria.porHacer.push_back(k);
        }
    }
    enOrden(m.plan, memoria.porHacer);
    return true;
}

void guardar(const Medios& m, const Clase& clase, std::size_t k, Memoria& memoria) {
    const Tarea& t = m.plan.tareas[k];
    const std::string nombre =
        recordar(memoria.carpeta, memoria.claves[k], clase.alumnos[t.alumno].entregas[t.programa]);
    if (!nombre.empty()) {
        memoria.ultimos[alumnoGuardado(clase.alumnos[t.alumno])][clase.programas[t.programa]] =
            nombre;
    }
}

}  // namespace comprobar
