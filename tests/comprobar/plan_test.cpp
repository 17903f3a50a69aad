// A class's plan as it is worked out before anything runs: its columns, rows, tasks and what
// each task asks, from students and tables made here; no file is read, no process started.
#include "clase/plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace comprobar {
namespace {

// Each inner list gives the tags of one case, so {{"scanf"}, {}} makes two cases: "caso 0" tagged
// scanf and "caso 1" with no tag.
Tabla tabla(std::string programa, std::vector<std::vector<std::string>> etiquetasDeCasos) {
    Tabla t;
    t.programa = std::move(programa);
    for (auto& etiquetas : etiquetasDeCasos) {
        Caso c;
        c.nombre = "caso " + std::to_string(t.casos.size());
        for (const auto& e : etiquetas) {
            // A tag shared by several cases is declared once in the table, at its first
            // appearance.
            if (!valorDe(t.etiquetas, e)) {
                t.etiquetas.emplace_back(e, "lo que prueba " + e);
            }
        }
        // Moved only after the loop above has read the tags; moving them sooner would leave it
        // nothing to declare.
        c.etiquetas = std::move(etiquetas);
        t.casos.push_back(std::move(c));
    }
    return t;
}

// The paths are built as /clase/<nombre>/<archivo> and need not exist. The folder carries the
// student's name, which lets a test trace a task's path back to its row.
Estudiante estudiante(const std::string& nombre, const std::vector<std::string>& archivos) {
    Estudiante e{nombre, "", {}, false};
    for (const auto& a : archivos) {
        e.archivos.push_back({std::filesystem::path("/clase") / nombre / a, a, true});
    }
    return e;
}

// hola with a case of its own in C and one for all; multiplo with one; suma, no one's.
std::vector<Tabla> tablas() {
    // The scanf case counts only in C, so hola has 2 cases for a C program and 1 for any other
    // language.
    auto hola = tabla("hola", {{"scanf"}, {}});
    hola.lenguajes = {{"scanf", {Lenguaje::c}}};
    return {hola, tabla("multiplo", {{}}), tabla("suma", {{}, {}, {}})};
}

// Between them they cover a student with two programs, one with a program and a file that matches
// no table, and one with no files at all.
std::vector<Estudiante> estudiantes() {
    auto carla = estudiante("carla", {});
    carla.soloTexto = true;
    return {estudiante("ana", {"hola.c", "multiplo.py"}),
            estudiante("beto", {"hola.cpp", "notas.txt"}), carla};
}

Opciones opciones() {
    Opciones o;
    o.clase = "clase";
    return o;
}

// Tasks come out column by column and, within a column, in row order: both hola tasks precede
// ana's multiplo. suma has a table but nobody handed it in, so it gets no column.
TEST(Plan, UnaColumnaPorProgramaEntregadoYUnaFilaPorAlumno) {
    std::string problema;
    const auto p = planear(estudiantes(), tablas(), opciones(), "/clase", problema);
    ASSERT_TRUE(p) << problema;
    EXPECT_EQ(p->clase.programas, (std::vector<std::string>{"hola", "multiplo"}));
    // These are the sizes of the whole tables, whatever the language: hola says 2 though beto's
    // C++ program is only asked 1.
    EXPECT_EQ(p->casosDe, (std::vector<std::size_t>{2, 1}));
    const struct {
        std::size_t alumno, programa;
        Tipo tipo;
        const char* entregado;
    } tareas[] = {{0, 0, Tipo::c, "/clase/ana/hola.c"},
                  {1, 0, Tipo::cxx, "/clase/beto/hola.cpp"},
                  {0, 1, Tipo::python, "/clase/ana/multiplo.py"}};
    // An assertion that stops the test, since the loop below indexes the plan's tasks by the
    // expected count.
    ASSERT_EQ(p->tareas.size(), std::size(tareas));
    for (std::size_t i = 0; i < std::size(tareas); ++i) {
        EXPECT_EQ(p->tareas[i].alumno, tareas[i].alumno) << i;
        EXPECT_EQ(p->tareas[i].programa, tareas[i].programa) << i;
        EXPECT_EQ(p->tareas[i].tipo, tareas[i].tipo) << i;
        EXPECT_EQ(p->tareas[i].entregado, tareas[i].entregado) << i;
    }
    EXPECT_TRUE(p->necesarias.c && p->necesarias.cxx && p->necesarias.python);
    EXPECT_TRUE(p->clase.hayC && p->clase.hayCxx && p->clase.hayOtro);
    ASSERT_EQ(p->clase.alumnos.size(), 3U);
    const auto& ana = p->clase.alumnos[0];
    EXPECT_EQ(ana.nombre, "ana");
    ASSERT_EQ(ana.entregas.size(), 2U);
    EXPECT_EQ(ana.entregas[0].archivo, "hola.c");
    EXPECT_EQ(ana.entregas[1].archivo, "multiplo.py");
    EXPECT_EQ(ana.entregas[0].estado, Entrega::Estado::noEntregada);  // not yet checked
    // A row has an entry for each column even where nothing was handed in, so entregas can be
    // indexed by program; the empty file name marks the gap.
    EXPECT_EQ(p->clase.alumnos[1].entregas[1].archivo, "");
    EXPECT_EQ(p->clase.alumnos[1].notas,
              (std::vector<std::string>{"notas.txt: no sé de qué programa es"}));
    EXPECT_EQ(p->clase.alumnos[2].notas,
              (std::vector<std::string>{
                  "en la plataforma solo escribió texto en la página: ningún archivo"}));
}

// The rows as a Spanish list orders them, whatever order the folders came in, each task still
// its own student's.
TEST(Plan, FilasEnOrdenAlfabetico) {
    // Equal names are told apart by identificador, hence "2" is passed in before "1". The
    // unaccented "perez" has an empty identificador and still comes after both, so the name
    // decides first. Comparing plain UTF-8 bytes would put "Álvarez" last.
    auto ortega = estudiante("Ortega, Luis", {"hola.c"});
    auto otraPerez = estudiante("Pérez, Ana", {"hola.c"});
    otraPerez.identificador = "2";
    auto perez = estudiante("Pérez, Ana", {});
    perez.identificador = "1";
    std::string problema;
    const auto p = planear({ortega, otraPerez, estudiante("Álvarez, Eva", {"multiplo.py"}),
                            estudiante("perez, Ana", {}), perez},
                           tablas(), opciones(), "/clase", problema);
    ASSERT_TRUE(p) << problema;
    std::vector<std::string> filas(p->clase.alumnos.size());
    std::transform(p->clase.alumnos.begin(), p->clase.alumnos.end(), filas.begin(),
                   [](const Alumno& a) { return a.nombre + "/" + a.identificador; });
    EXPECT_EQ(filas, (std::vector<std::string>{"Álvarez, Eva/", "Ortega, Luis/", "Pérez, Ana/1",
                                               "Pérez, Ana/2", "perez, Ana/"}));
    // A task holds its student as an index into the rows, so sorting the rows must carry those
    // indices along. Folder and file are both compared because the two "Pérez, Ana" share a folder
    // name here, and only one of them has a file.
    for (const auto& t : p->tareas) {
        EXPECT_EQ(t.entregado.parent_path().filename(), p->clase.alumnos[t.alumno].nombre);
        EXPECT_EQ(p->clase.alumnos[t.alumno].entregas[t.programa].archivo, t.entregado.filename());
    }
    EXPECT_EQ(p->clase.alumnos[3].entregas[0].archivo, "hola.c");
}

// What is needed follows from the files handed in, not from the tables: multiplo and suma are
// there too, but a lone hola.c asks for C and nothing else.
TEST(Plan, SoloLoQueSeUsa) {
    std::string problema;
    const auto p =
        planear({estudiante("ana", {"hola.c"})}, tablas(), opciones(), "/clase", problema);
    ASSERT_TRUE(p) << problema;
    EXPECT_TRUE(p->necesarias.c);
    EXPECT_FALSE(p->necesarias.cxx || p->necesarias.python);
    EXPECT_TRUE(p->clase.hayC);
    EXPECT_FALSE(p->clase.hayCxx || p->clase.hayOtro);
}

// The cases that count in each language, with the tags of --sin set apart in their column.
TEST(Plan, CuentanPorLenguajeYSin) {
    const struct {
        std::vector<std::string> sin;
        std::vector<std::string> sinDeHola;
        std::size_t c, cxx, otro;
    } filas[] = {
        {{}, {}, 2, 1, 1},
        {{"scanf"}, {"scanf"}, 1, 1, 1},
    };
    for (const auto& f : filas) {
        auto o = opciones();
        o.sin = f.sin;
        std::string problema;
        const auto p = planear(estudiantes(), tablas(), o, "/clase", problema);
        ASSERT_TRUE(p) << problema;
        // Column 0 is hola and column 1 multiplo. The excluded tag is kept only for the program
        // that has it. Leaving out scanf takes C from 2 to 1, while the other languages stay at 1
        // because they never counted that case.
        EXPECT_EQ(p->sin[0], f.sinDeHola);
        EXPECT_TRUE(p->sin[1].empty());
        EXPECT_EQ(p->clase.contados[0].c, f.c);
        EXPECT_EQ(p->clase.contados[0].cxx, f.cxx);
        EXPECT_EQ(p->clase.contados[0].otro, f.otro);
    }
}

// One unknown tag is enough to refuse the plan, even beside a valid one, and so is a class where
// no file matches a program.
TEST(Plan, LoQueNoSePuedePlanear) {
    const struct {
        std::vector<Estudiante> estudiantes;
        std::vector<std::string> sin;
        std::string dice;
    } filas[] = {
        {estudiantes(), {"scanf", "nadie"}, "ningún programa tiene casos con la etiqueta «nadie»"},
        {{estudiante("ana", {"notas.txt"})}, {}, "ningún alumno de «/clase» entregó un programa"},
    };
    for (const auto& f : filas) {
        auto o = opciones();
        o.sin = f.sin;
        std::string problema;
        EXPECT_FALSE(planear(f.estudiantes, tablas(), o, "/clase", problema));
        // rfind from position 0 matches only at the start, so the message must begin with this
        // text but may go on after it.
        EXPECT_EQ(problema.rfind(f.dice, 0), 0U) << problema;
    }
}

// The plan is made once, with scanf left out; memory and language are then varied in the options
// given to peticionDe, which reads them at that point. Tasks 0, 1 and 2 are ana's hola.c, beto's
// hola.cpp and ana's multiplo.py.
TEST(Plan, LaPeticionDeCadaTarea) {
    std::string problema;
    auto o = opciones();
    o.sin = {"scanf"};
    const auto p = planear(estudiantes(), tablas(), o, "/clase", problema);
    ASSERT_TRUE(p) << problema;
    const struct {
        std::size_t tarea, memoria;
        std::optional<std::string> lenguaje;
        Lenguaje en;
        std::vector<std::string> orden, sin;
    } filas[] = {
        {0, 0, {}, Lenguaje::c, {"prog"}, {"scanf"}},
        {1, 64, {}, Lenguaje::cpp, {"prog"}, {"scanf"}},
        {2, 0, {}, Lenguaje::otro, {"/usr/bin/python3", "prog"}, {}},
        {2, 0, "c", Lenguaje::c, {"/usr/bin/python3", "prog"}, {}},
    };
    for (const auto& f : filas) {
        o.memoria = f.memoria;
        o.lenguaje = f.lenguaje;
        // Set in every row, yet it counts only when lenguaje has a value: the second row still
        // expects C++. In the last row it changes the language of the cases, while the program is
        // still run with Python.
        o.enLenguaje = Lenguaje::c;
        const auto q =
            peticionDe(*p, p->tareas[f.tarea], o, true, "/casos", "prog", "/usr/bin/python3");
        EXPECT_EQ(q.programa, p->clase.programas[p->tareas[f.tarea].programa]);
        EXPECT_EQ(q.casos, "/casos");
        // A memory of 0 stands for none asked, and the class default takes its place.
        EXPECT_EQ(q.memoria, f.memoria > 0 ? f.memoria : kMemoriaDeClase) << f.tarea;
        EXPECT_EQ(q.enLenguaje, f.en) << f.tarea;
        EXPECT_EQ(q.orden, f.orden) << f.tarea;
        EXPECT_EQ(q.sin, f.sin) << f.tarea;
        EXPECT_TRUE(q.aparte);
    }
}

// dani's suma.c gives suma a column, placed third as in the tables although dani lists it first.
// The tasks are then 0 to 2 for hola, 3 for multiplo and 4 for suma.
TEST(Plan, LasMasLargasPrimero) {
    std::string problema;
    auto todas = estudiantes();
    todas.push_back(estudiante("dani", {"suma.c", "hola.c"}));
    const auto p = planear(todas, tablas(), opciones(), "/clase", problema);
    ASSERT_TRUE(p) << problema;
    // Columns hola (2 cases), multiplo (1), suma (3): suma's first, then hola's in their order.
    std::vector<std::size_t> porHacer = {0, 1, 2, 3, 4};
    // Only the list of indices is reordered; the plan is const and its tasks stay where they are.
    // Tasks of equal length must keep their relative order.
    enOrden(*p, porHacer);
    std::vector<std::string> vistas;
    for (const auto k : porHacer) {
        const auto& t = p->tareas[k];
        vistas.push_back(p->clase.programas[t.programa] + "/" + p->clase.alumnos[t.alumno].nombre);
    }
    EXPECT_EQ(vistas, (std::vector<std::string>{"suma/dani", "hola/ana", "hola/beto", "hola/dani",
                                                "multiplo/ana"}));
}

// A run of spaces separates words just as one does, and spaces at either end yield no empty word,
// so a blank command gives an empty list.
TEST(Plan, PalabrasDeUnaOrden) {
    EXPECT_EQ(palabras("  gcc  -std=c99 -O2 "),
              (std::vector<std::string>{"gcc", "-std=c99", "-O2"}));
    EXPECT_TRUE(palabras("   ").empty());
}

}  // namespace
}  // namespace comprobar
