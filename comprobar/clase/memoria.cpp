#include "clase/memoria.h"

#include <algorithm>
#include <map>
#include <optional>

#include "clase/compilar.h"
#include "sistema.h"
#include "sistema/encierro.h"
#include "sistema/rutas.h"
#include "visible/alfabeto.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// Fingerprints of what every key shares: comprobar's own bytes (a new build judges anew), each
// tool's, and each column's case table.
struct Huellas {
    std::string propia;
    std::map<std::string, std::string> deHerramientas;
    std::vector<std::string> deTablas;
    // What a compiler is given of a student's files, read once for all their sources.
    std::map<std::vector<std::filesystem::path>, std::optional<std::string>> deFuentes;
};

std::string leer(const std::filesystem::path& archivo) {
    std::string texto;
    (void)cimientos::leerArchivo(enUtf8(archivo), kSalidaGuardada, texto);
    return texto;
}

Huellas huellasDe(const Medios& m) {
    Huellas r{huella(leer(ruta(m.h.comprobar))), {}, {}, {}};
    for (const auto& h : {m.h.cc, m.h.cxx, m.h.python}) {
        r.deHerramientas.emplace(h, h.empty() ? "" : huella(leer(ruta(h))));
    }
    for (const auto& programa : m.plan.clase.programas) {
        r.deTablas.push_back(huella(leer(m.casos / ruta(programa + ".json"))));
    }
    return r;
}

// All that decides `t`'s result: the source's bytes, for a compiled one every file its compiler
// is given, and what compiles, runs and judges it; "" when what the compiler reads could not
// all be read.
std::string claveDe(const Medios& m, Huellas& h, const Tarea& t) {
    const std::string fuente = leer(t.entregado);
    const bool compilada = t.tipo == Tipo::c || t.tipo == Tipo::cxx;
    std::optional<std::string> carpeta = std::string();
    if (compilada) {
        const auto dadas = fuentesDadas(t.suyos, t.entregado);
        const auto todas = dadas.value_or(std::vector<Archivo>{});
        std::vector<std::filesystem::path> cuales(todas.size());
        std::transform(todas.begin(), todas.end(), cuales.begin(),
                       [](const Archivo& a) { return a.ruta; });
        std::sort(cuales.begin(), cuales.end());
        const auto leida = h.deFuentes.find(cuales);
        carpeta = !dadas ? std::nullopt
                  : leida != h.deFuentes.end()
                      ? leida->second
                      : h.deFuentes.emplace(cuales, legible(*dadas)).first->second;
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

// The rows `nombre` of --alumno names: the students of that name or platform number, else those
// whose name is that but for accents and case.
std::vector<std::size_t> nombrados(const std::string& nombre, const std::vector<Alumno>& alumnos) {
    std::vector<std::size_t> r;
    for (std::size_t i = 0; i < alumnos.size(); ++i) {
        if (alumnos[i].nombre == nombre || alumnos[i].identificador == nombre) {
            r.push_back(i);
        }
    }
    for (std::size_t i = 0; i < alumnos.size() && r.empty(); ++i) {
        if (sinTildes(alumnos[i].nombre) == sinTildes(nombre)) {
            r.push_back(i);
        }
    }
    return r;
}

// The student whose name is nearest `nombre`, accents and case aside: for a name mistyped.
const Alumno& masParecido(const std::string& nombre, const std::vector<Alumno>& alumnos) {
    const std::string buscado = sinTildes(nombre);
    return *std::min_element(alumnos.begin(), alumnos.end(), [&](const Alumno& a, const Alumno& b) {
        return distancia(sinTildes(a.nombre), buscado) < distancia(sinTildes(b.nombre), buscado);
    });
}

// The result of the `k`-th task kept from before, taken into `clase`: for a student --alumno
// does not name (`otro`), their last; else the one kept for exactly its key. False when there
// is none.
bool tomar(const Medios& m, std::size_t k, bool otro, Clase& clase, Memoria& memoria) {
    const Tarea& t = m.plan.tareas[k];
    const Alumno& a = clase.alumnos[t.alumno];
    const std::string& programa = clase.programas[t.programa];
    auto& suyos = memoria.ultimos[alumnoGuardado(a)];
    const auto nombre = suyos.find(programa);
    // Unchanged only when it is what this student had last: the same key may be a classmate's.
    const bool igual = nombre != suyos.end() && nombre->second == huella(memoria.claves[k]);
    auto hecho = otro && nombre != suyos.end()
                     ? recordadoPorNombre(memoria.carpeta, nombre->second)
                     : (otro ? std::nullopt : recordado(memoria.carpeta, memoria.claves[k]));
    if (!hecho) {
        return false;
    }
    ++(otro ? memoria.deAntes : igual ? memoria.tomados : memoria.deOtra);
    if (!otro) {
        suyos[programa] = huella(memoria.claves[k]);
    }
    Entrega& e = clase.alumnos[t.alumno].entregas[t.programa];
    hecho->archivo = e.archivo;
    hecho->eleccion = e.eleccion;
    e = std::move(*hecho);
    return true;
}

// Which rows --alumno asks for, all when it is not given; false, and `problema` said, for a
// name that is no one's.
bool pedidos(const Opciones& o, const Clase& clase, std::vector<bool>& r, std::string& problema) {
    r.assign(clase.alumnos.size(), o.alumnos.empty());
    for (const auto& n : o.alumnos) {
        const auto suyos = nombrados(n, clase.alumnos);
        if (suyos.empty()) {
            problema = "no hay ningún alumno «" + visible(n) +
                       "» en la clase; el más parecido es «" +
                       visible(masParecido(n, clase.alumnos).nombre) + "»";
            return false;
        }
        for (const auto i : suyos) {
            r[i] = true;
        }
    }
    return true;
}

}  // namespace

bool tomarGuardados(const Medios& m, const std::filesystem::path& carpetaClase, Clase& clase,
                    Memoria& memoria, std::string& problema) {
    memoria.carpeta = carpetaClase / ruta(std::string(kCarpetaGuardada));
    memoria.ultimos = leerUltimos(memoria.carpeta).value_or(Ultimos{});
    std::vector<bool> suyos;
    if (!pedidos(m.o, clase, suyos, problema)) {
        return false;
    }
    Huellas huellas = huellasDe(m);
    for (std::size_t k = 0; k < m.plan.tareas.size(); ++k) {
        memoria.claves.push_back(claveDe(m, huellas, m.plan.tareas[k]));
        const bool pedido = suyos[m.plan.tareas[k].alumno];
        memoria.pedidas += pedido ? 1 : 0;
        if (!tomar(m, k, !pedido, clase, memoria)) {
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
