/*
 * Turns a class's files and the case tables into a Plan, without running anything. The students
 * are sorted first, since tasks then refer to them by position. Each table somebody handed a
 * program in for becomes a column, with its tasks appended; a table nobody answered leaves no
 * column. Rows are built last, because their width is the final number of columns. The lists kept
 * per column grow together and share one index, which is also the one tasks carry in `programa`.
 */
#include "clase/plan.h"

#include <algorithm>
#include <iterator>

#include "juicio/recuento.h"
#include "sistema/maquina.h"
#include "sistema/rutas.h"
#include "visible/alfabeto.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// How many of `tabla`'s cases count for each language, with the tags `sin` set apart; all as
// --lenguaje says, when it does.
Cuentan cuentanDe(const Tabla& tabla, const Opciones& o, const std::vector<std::string>& sin) {
    const auto para = [&](Lenguaje l) {
        return cuentanPara(tabla, o.lenguaje ? o.enLenguaje : l, o.estricto, sin, o.sistema);
    };
    // The three counts fill Cuentan by position, so their order must follow that of its fields.
    return {para(Lenguaje::c), para(Lenguaje::cpp), para(Lenguaje::otro)};
}

// The tags of `sin` that `tabla` has: those set apart in its column.
std::vector<std::string> etiquetasDe(const Tabla& tabla, const std::vector<std::string>& sin) {
    std::vector<std::string> r;
    // The order of `sin` is kept: with tags a, b, c set apart and a table that has only c and a,
    // the result is a, c.
    std::copy_if(sin.begin(), sin.end(), std::back_inserter(r),
                 [&](const std::string& e) { return valorDe(tabla.etiquetas, e).has_value(); });
    return r;
}

// A tag of `sin` no table has, if any.
std::optional<std::string> etiquetaDeNadie(const std::vector<Tabla>& tablas,
                                           const std::vector<std::string>& sin) {
    // The first such tag in the order of `sin` is the one told. With no tables at all every tag
    // would qualify.
    const auto e = std::find_if(sin.begin(), sin.end(), [&](const std::string& etiqueta) {
        return std::none_of(tablas.begin(), tablas.end(), [&](const Tabla& t) {
            return valorDe(t.etiquetas, etiqueta).has_value();
        });
    });
    return e == sin.end() ? std::nullopt : std::optional<std::string>(*e);
}

// Each student's files shared out among the programs of `tablas`.
std::vector<Reparto> repartirTodo(const std::vector<Estudiante>& estudiantes,
                                  const std::vector<Tabla>& tablas) {
    std::vector<std::string> programas(tablas.size());
    // Same order as `tablas`, so that a table's index also finds its program in each Reparto.
    std::transform(tablas.begin(), tablas.end(), programas.begin(),
                   [](const Tabla& t) { return t.programa; });
    std::vector<Reparto> r(estudiantes.size());
    std::transform(estudiantes.begin(), estudiantes.end(), r.begin(), [&](const Estudiante& a) {
        return repartir(a.archivos, programas, kExtensionEjecutable);
    });
    return r;
}

// The `k`-th table's submissions, as the tasks of the column `columna`.
std::vector<Tarea> columna(const std::vector<Estudiante>& estudiantes,
                           const std::vector<Reparto>& repartos, std::size_t k,
                           std::size_t columna) {
    std::vector<Tarea> r;
    for (std::size_t a = 0; a < estudiantes.size(); ++a) {
        // A student with no file for this program gets no task, so a column may hold fewer tasks
        // than there are students.
        if (const auto i = repartos[a].deCadaPrograma[k]) {
            const auto& archivo = estudiantes[a].archivos[*i];
            // `a` is the position in the sorted list, later the row's index too; reordering the
            // students after this would give tasks to the wrong person.
            r.push_back({a, columna,
                         tipoDe(archivo.nombre, kExtensionEjecutable).value_or(Tipo::ejecutable),
                         archivo.ruta, estudiantes[a].archivos});
        }
    }
    return r;
}

// What the column's tasks tell of the class: the languages handed in, the tools needed.
void anotarLenguajes(Plan& p, const std::vector<Tarea>& tareas) {
    // The flags only go from false to true, so calling this column after column adds up the whole
    // class. An executable can count for a language, yet it asks for no compiler or interpreter.
    for (const auto& t : tareas) {
        const Lenguaje l = lenguajeEntregado(t.tipo, t.entregado);
        p.clase.hayC = p.clase.hayC || l == Lenguaje::c;
        p.clase.hayCxx = p.clase.hayCxx || l == Lenguaje::cpp;
        p.clase.hayOtro = p.clase.hayOtro || l == Lenguaje::otro;
        p.necesarias.c = p.necesarias.c || t.tipo == Tipo::c;
        p.necesarias.cxx = p.necesarias.cxx || t.tipo == Tipo::cxx;
        p.necesarias.python = p.necesarias.python || t.tipo == Tipo::python;
    }
}

// A row per student: their name and number, what is said of their files, and the name of the
// file each program is taken from.
void filas(Plan& p, const std::vector<Estudiante>& estudiantes,
           const std::vector<Reparto>& repartos, const std::vector<Tabla>& tablas) {
    for (std::size_t a = 0; a < estudiantes.size(); ++a) {
        Alumno alumno{estudiantes[a].nombre, std::vector<Entrega>(p.clase.programas.size())};
        alumno.identificador = estudiantes[a].identificador;
        alumno.notas = estudiantes[a].notas;
        alumno.notas.insert(alumno.notas.end(), repartos[a].notas.begin(), repartos[a].notas.end());
        for (std::size_t k = 0; k < tablas.size(); ++k) {
            const auto c =
                std::find(p.clase.programas.begin(), p.clase.programas.end(), tablas[k].programa);
            if (c != p.clase.programas.end()) {
                // `porQue` goes by table and `entregas` by column, and the two part once a table
                // is skipped: with tables A, B, C and nobody handing in B, C is table 2 but column
                // 1.
                alumno.entregas[static_cast<std::size_t>(c - p.clase.programas.begin())].eleccion =
                    repartos[a].porQue[k];
            }
        }
        if (estudiantes[a].soloTexto) {
            alumno.notas.emplace_back(
                "en la plataforma solo escribió texto en la página: ningún archivo");
        }
        p.clase.alumnos.push_back(std::move(alumno));
    }
    // Needs every row in place, as tasks point at them by index. The search always finds its file,
    // because `entregado` was copied from this same student's list.
    for (const auto& t : p.tareas) {
        const auto& archivos = estudiantes[t.alumno].archivos;
        const auto i = std::find_if(archivos.begin(), archivos.end(),
                                    [&](const Archivo& x) { return x.ruta == t.entregado; });
        p.clase.alumnos[t.alumno].entregas[t.programa].archivo = i->nombre;
    }
}

// The rows in the order of a Spanish list, which every file and the terminal then share.
std::vector<Estudiante> enOrdenAlfabetico(std::vector<Estudiante> estudiantes) {
    std::sort(estudiantes.begin(), estudiantes.end(), [](const Estudiante& a, const Estudiante& b) {
        // The number decides only between students with identical names.
        return a.nombre != b.nombre ? antesEnEspanol(a.nombre, b.nombre)
                                    : a.identificador < b.identificador;
    });
    return estudiantes;
}

}  // namespace

Lenguaje lenguajeEntregado(Tipo tipo, const std::filesystem::path& archivo) {
    switch (tipo) {
        case Tipo::c:
            return Lenguaje::c;
        case Tipo::cxx:
            return Lenguaje::cpp;
        case Tipo::python:
            return Lenguaje::otro;
        case Tipo::ejecutable:
            break;
    }
    // Only an executable gets here: its type tells no language, so the file itself is asked.
    return lenguajeDe(enUtf8(archivo));
}

std::vector<std::string> palabras(const std::string& orden) {
    std::vector<std::string> r;
    std::size_t i = 0;
    while ((i = orden.find_first_not_of(' ', i)) != std::string::npos) {
        // The last word has no blank after it, so `find` gives npos and the minimum brings it back
        // to the text's size. In "gcc -O2" the words end at 3 and 7, and the next search from 7
        // finds nothing. Only the space separates: tabs and quotes stay inside a word.
        const auto fin = std::min(orden.find(' ', i), orden.size());
        r.push_back(orden.substr(i, fin - i));
        i = fin;
    }
    return r;
}

std::optional<Plan> planear(const std::vector<Estudiante>& dados, const std::vector<Tabla>& tablas,
                            const Opciones& o, std::string_view carpeta, std::string& problema) {
    const auto estudiantes = enOrdenAlfabetico(dados);
    if (const auto etiqueta = etiquetaDeNadie(tablas, o.sin)) {
        problema = "ningún programa tiene casos con la etiqueta «" + visible(*etiqueta) +
                   "»; «comprobar --casos-de PROGRAMA» dice cuáles tiene cada uno";
        return std::nullopt;
    }
    Plan p;
    const auto repartos = repartirTodo(estudiantes, tablas);
    for (std::size_t k = 0; k < tablas.size(); ++k) {
        // The column's index is the number of columns so far, so this must be read before the
        // program is pushed below.
        const auto suyas = columna(estudiantes, repartos, k, p.clase.programas.size());
        if (suyas.empty()) {
            continue;
        }
        anotarLenguajes(p, suyas);
        p.clase.programas.push_back(tablas[k].programa);
        p.sin.push_back(etiquetasDe(tablas[k], o.sin));
        p.casosDe.push_back(tablas[k].casos.size());
        // Uses the tags just pushed for this column, so it has to follow that line.
        p.clase.contados.push_back(cuentanDe(tablas[k], o, p.sin.back()));
        p.tareas.insert(p.tareas.end(), suyas.begin(), suyas.end());
    }
    if (p.clase.programas.empty()) {
        problema = "ningún alumno de «" + visible(carpeta) +
                   "» entregó un programa de los que hay casos: se buscan PROGRAMA.c, .cpp, .py "
                   "o el ejecutable PROGRAMA" +
                   std::string(kExtensionEjecutable) + " («comprobar --lista» dice los programas)";
        return std::nullopt;
    }
    filas(p, estudiantes, repartos, tablas);
    return p;
}

Peticion peticionDe(const Plan& plan, const Tarea& t, const Opciones& o, bool aparte,
                    const std::string& casos, const std::string& programa,
                    const std::string& python) {
    Peticion p;
    // The teacher's settings go in first; copied later, they would overwrite whatever the lines
    // below set in that same part.
    static_cast<Comprobacion&>(p) = o;
    p.casos = casos;
    p.programa = plan.clase.programas[t.programa];
    // Zero or less means no limit was asked for, and the class's own applies.
    p.memoria = o.memoria > 0 ? o.memoria : kMemoriaDeClase;
    p.enLenguaje = o.lenguaje ? o.enLenguaje : lenguajeEntregado(t.tipo, t.entregado);
    p.sin = plan.sin[t.programa];
    p.aparte = aparte;
    // A Python source is run by its interpreter; anything else, a compiled source included, is
    // started directly.
    p.orden = t.tipo == Tipo::python ? std::vector<std::string>{python, programa}
                                     : std::vector<std::string>{programa};
    return p;
}

void enOrden(const Plan& plan, std::vector<std::size_t>& porHacer) {
    // Stable, so tasks with equally long tables keep their given order: tables of 5, 12 and 5
    // cases for tasks 0, 1, 2 give 1, 0, 2.
    std::stable_sort(porHacer.begin(), porHacer.end(), [&](std::size_t a, std::size_t b) {
        return plan.casosDe[plan.tareas[a].programa] > plan.casosDe[plan.tareas[b].programa];
    });
}

}  // namespace comprobar
