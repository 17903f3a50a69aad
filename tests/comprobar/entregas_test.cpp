// Which of a student's files is which program: the names students give them, table by table.
#include "clase/entregas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace comprobar {
namespace {

const std::vector<std::string> kProgramas = {"calculadora", "calculadora_menu", "hola", "multiplo"};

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
        // Nearest first; among equals C before Python; the rest said.
        {{"multiplo (1).c", "multiplo.c", "multiplo.py", "main.c", "notas.txt"},
         {"", "", "", "multiplo.c"},
         {"main.c: no sé de qué programa es", "multiplo (1).c: para multiplo se toma multiplo.c",
          "multiplo.py: para multiplo se toma multiplo.c", "notas.txt: no sé de qué programa es"}},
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
        const auto r = repartir(nombres, std::vector<bool>(nombres.size(), true), kProgramas, "");
        std::vector<std::string> tomados(r.deCadaPrograma.size());
        std::transform(r.deCadaPrograma.begin(), r.deCadaPrograma.end(), tomados.begin(),
                       [&](const auto& i) { return i ? nombres[*i] : ""; });
        EXPECT_EQ(tomados, c.tomados) << c.archivos.front();
        EXPECT_EQ(r.notas, c.notas) << c.archivos.front();
    }
}

TEST(Entregas, UnEnlaceNoSeToma) {
    const auto r = repartir({"hola.c"}, {false}, kProgramas, "");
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

}  // namespace
}  // namespace comprobar
