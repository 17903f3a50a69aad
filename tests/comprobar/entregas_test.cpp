// Which of a student's files is which program: the names students give them, table by table.
#include "clase/entregas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "clase/comprimidos.h"

namespace comprobar {
namespace {

const std::vector<std::string> kProgramas = {"calculadora", "calculadora_menu", "hola", "multiplo"};

// The files of `nombres`, of their own, all written at one time.
std::vector<Archivo> archivosDe(const std::vector<std::string>& nombres) {
    std::vector<Archivo> r(nombres.size());
    std::transform(nombres.begin(), nombres.end(), r.begin(), [](const std::string& n) {
        return Archivo{{}, n, true, 0};
    });
    return r;
}

struct Carpeta {
    std::vector<std::string> archivos;
    // The file taken for each of kProgramas, "" for none, and the notes, in the files' order.
    std::vector<std::string> tomados;
    std::vector<std::string> notas;
};

TEST(Entregas, LosNombresQueDanLosAlumnos) {
    const std::vector<Carpeta> carpetas = {
        {{"multiplo.c"}, {"", "", "", "multiplo.c"}, {}},
        {{"Multiplo.c"}, {"", "", "", "Multiplo.c"}, {}},
        {{"Multiplo.cpp"}, {"", "", "", "Multiplo.cpp"}, {}},
        {{"multiplo (1).c"}, {"", "", "", "multiplo (1).c"}, {}},
        {{"multiplo-2.py"}, {"", "", "", "multiplo-2.py"}, {}},
        {{"TP1_multiplo.c"}, {"", "", "", "TP1_multiplo.c"}, {}},
        {{"multiplo/multiplo.c"}, {"", "", "", "multiplo/multiplo.c"}, {}},
        {{"Multiplo/main.c"}, {"", "", "", "Multiplo/main.c"}, {}},
        {{"CalculadoraMenu.c", "ej_calculadora.c"},
         {"ej_calculadora.c", "CalculadoraMenu.c", "", ""},
         {}},
        {{"tp_calculadora_menu.c"}, {"", "tp_calculadora_menu.c", "", ""}, {}},
        // Nearest first; among equals C before Python, the copy with the higher number; the
        // rest said.
        {{"multiplo (1).c", "multiplo.c", "multiplo.py", "main.c", "notas.txt"},
         {"", "", "", "multiplo (1).c"},
         {"main.c: no sé de qué programa es", "multiplo.c: para multiplo se toma multiplo (1).c",
          "multiplo.py: para multiplo se toma multiplo (1).c",
          "notas.txt: no sé de qué programa es"}},
        {{"TP1_multiplo.c", "multiplo.py"},
         {"", "", "", "multiplo.py"},
         {"TP1_multiplo.c: para multiplo se toma multiplo.py"}},
        // Two as near as each other, or one name for two programs: neither is guessed.
        {{"a/multiplo.c", "b/multiplo.c"},
         {"", "", "", ""},
         {"a/multiplo.c: hay más de uno que puede ser multiplo, y no se toma ninguno: deja uno "
          "solo",
          "b/multiplo.c: hay más de uno que puede ser multiplo, y no se toma ninguno: deja uno "
          "solo"}},
        {{"hola_multiplo.c"},
         {"", "", "", ""},
         {"hola_multiplo.c: no sé de qué programa es: podría ser hola o multiplo"}},
    };
    for (const auto& c : carpetas) {
        std::vector<std::string> nombres = c.archivos;
        // The order files come in: by name, as the class mode gives them.
        std::sort(nombres.begin(), nombres.end());
        const auto r = repartir(archivosDe(nombres), kProgramas, "");
        std::vector<std::string> tomados(r.deCadaPrograma.size());
        std::transform(r.deCadaPrograma.begin(), r.deCadaPrograma.end(), tomados.begin(),
                       [&](const auto& i) { return i ? nombres[*i] : ""; });
        EXPECT_EQ(tomados, c.tomados) << c.archivos.front();
        EXPECT_EQ(r.notas, c.notas) << c.archivos.front();
    }
}

// Copies of one program, each with the seconds it was written at: the newest is taken and why
// said, or none when two cannot be told apart.
struct Copias {
    std::vector<std::pair<std::string, long long>> archivos;
    std::string tomado;  // "" for none
    std::string porQue;
};

TEST(Entregas, LaCopiaMasNueva) {
    const std::vector<Copias> casos = {
        {{{"multiplo.py", 100}, {"multiplo (2).py", 100}},
         "multiplo (2).py",
         "se toma multiplo (2).py, más nuevo que multiplo.py (por el número de copia)"},
        // The time first, however the copies are numbered; a second apart is as one time.
        {{{"multiplo.py", 500}, {"multiplo (2).py", 100}},
         "multiplo.py",
         "se toma multiplo.py, más nuevo que multiplo (2).py (por la fecha)"},
        {{{"multiplo.py", 101}, {"multiplo (2).py", 100}},
         "multiplo (2).py",
         "se toma multiplo (2).py, más nuevo que multiplo.py (por el número de copia)"},
        {{{"Multiplo_copia.c", 90}, {"multiplo-1.c", 100}, {"multiplo-3.c", 100}},
         "multiplo-3.c",
         "se toma multiplo-3.c, más nuevo que Multiplo_copia.c (por la fecha) y multiplo-1.c "
         "(por el número de copia)"},
        {{{"multiplo_12.c", 100}, {"multiplo_9.c", 100}},
         "multiplo_12.c",
         "se toma multiplo_12.c, más nuevo que multiplo_9.c (por el número de copia)"},
        {{{"Multiplo.c", 100}, {"multiplo.c", 100}},
         "multiplo.c",
         "se toma multiplo.c, más nuevo que Multiplo.c (por el nombre)"},
        // Nothing tells these apart: neither, and that said.
        {{{"multiplo (1).py", 100}, {"multiplo-1.py", 101}},
         "",
         "no se sabe cuál tomar: multiplo (1).py o multiplo-1.py"},
        {{{"a/multiplo.c", 7}, {"b/multiplo.c", 7}, {"c/multiplo.c", 300}},
         "c/multiplo.c",
         "se toma c/multiplo.c, más nuevo que a/multiplo.c (por la fecha) y b/multiplo.c (por "
         "la fecha)"},
        // One alone: no choice to tell of.
        {{{"multiplo (4).c", 1}}, "multiplo (4).c", ""},
    };
    for (const auto& c : casos) {
        std::vector<Archivo> archivos;
        for (const auto& [nombre, tiempo] : c.archivos) {
            archivos.push_back({{}, nombre, true, tiempo});
        }
        const auto r = repartir(archivos, kProgramas, "");
        const auto i = r.deCadaPrograma[3];
        EXPECT_EQ(i ? archivos[*i].nombre : "", c.tomado) << c.archivos.front().first;
        EXPECT_EQ(r.porQue[3], c.porQue) << c.archivos.front().first;
    }
}

TEST(Entregas, UnEnlaceNoSeToma) {
    const auto r = repartir({{{}, "hola.c", false, 0}}, kProgramas, "");
    EXPECT_FALSE(r.deCadaPrograma[2]);
    EXPECT_EQ(r.notas,
              std::vector<std::string>{"hola.c: es un enlace a otro archivo, y no se toma"});
}

TEST(Entregas, ElTipoPorElFinal) {
    EXPECT_EQ(tipoDe("a/MULTIPLO.C", ""), Tipo::c);
    EXPECT_EQ(tipoDe("x.cc", ""), Tipo::cxx);
    EXPECT_EQ(tipoDe("x.py", ".exe"), Tipo::python);
    EXPECT_EQ(tipoDe("x.EXE", ".exe"), Tipo::ejecutable);
    EXPECT_EQ(tipoDe("multiplo", ""), Tipo::ejecutable);
    EXPECT_FALSE(tipoDe("multiplo", ".exe"));
    EXPECT_FALSE(tipoDe("notas.txt", ""));
}

TEST(Entregas, LosComprimidosPorElFinal) {
    for (const auto* n : {"TP2.zip", "a/TP2.ZIP", "x.tar", "x.tar.gz", "x.TGZ"}) {
        EXPECT_TRUE(esComprimido(n)) << n;
    }
    for (const auto* n : {"zip", ".zip", "x.gz", "x.zip.txt", "x.tar.bz2", "x.7z"}) {
        EXPECT_FALSE(esComprimido(n)) << n;
    }
}

}  // namespace
}  // namespace comprobar
