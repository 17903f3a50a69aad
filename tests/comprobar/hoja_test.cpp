// The grading worksheet filled as its platform writes it: each case a worksheet and the bytes it
// must come back as, for a class of three; and what is refused, with its reason.
#include "clase/hoja.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace comprobar {
namespace {

// Ana, 12345: hola 1 of 2 right, multiplo not compiling: 2.5 of 10. Beto has no row in any
// worksheet below; Carla, from no platform, is in none and is not missed.
Clase clase() {
    Clase c;
    // Marks follow this order, since each student's deliveries are listed in the same one. hola is
    // worth 1/2 of 10, so 5, and multiplo 0; their mean is the 2.5 that the sheets below expect.
    c.programas = {"hola", "multiplo"};
    Entrega hola;
    hola.estado = Entrega::Estado::comprobada;
    hola.bien = 1;
    hola.contados = 2;
    Entrega multiplo;
    multiplo.estado = Entrega::Estado::noCompila;
    c.alumnos.push_back({"García, Ana", {hola, multiplo}, "12345"});
    c.alumnos.push_back({"Pérez, Beto", {multiplo, multiplo}, "23456"});
    // The third field is left at its default, so no worksheet row can be matched to this student,
    // and the tests expect no complaint about it.
    c.alumnos.push_back({"carla", {hola, hola}});
    return c;
}

struct Llenado {
    const char* nombre;
    std::string hoja, llena;
};

// Decimals and quoting follow the sheet. English headers give 2.50; Spanish ones give 2,50, quoted
// because the comma also separates cells. A maximum written "100,0" gives one decimal, "2,5", and
// does not scale the mark. A row too short gains its missing cells, and 012345 matches 12345, but
// 1234 and 123456 do not, so the last sheet must come back unchanged.
const Llenado kLlenados[] = {
    {"solo_cr_en_ingles_con_punto",
     "Identifier,Grade,Last modified (grade)\rParticipant 12345,,-\r",
     "Identifier,Grade,Last modified (grade)\rParticipant 12345,2.50,AHORA\r"},
    {"fila_corta_y_ceros_delante",
     "Identificador,Calificación,Última modificación (calificación)\nParticipante 012345\n",
     "Identificador,Calificación,Última modificación (calificación)\nParticipante "
     "012345,\"2,50\",AHORA\n"},
    {"todo_entre_comillas_sin_fin_de_linea",
     "\"Identifier\",\"Grade\",\"Last modified (grade)\",\"Feedback comments\"\r\n\"Participant "
     "12345\",\"\",\"\",\"\"",
     "\"Identifier\",\"Grade\",\"Last modified (grade)\",\"Feedback comments\"\r\n\"Participant "
     "12345\",\"2.50\",\"AHORA\",\"hola: 5 de 10; multiplo: no compila\""},
    {"los_decimales_de_la_calificacion_maxima",
     "Identificador,Calificación máxima,Calificación,Última modificación (calificación)\n"
     "Participante 12345,\"100,0\",,-\n",
     "Identificador,Calificación máxima,Calificación,Última modificación (calificación)\n"
     "Participante 12345,\"100,0\",\"2,5\",AHORA\n"},
    {"comillas_con_blancos_como_php",
     "\xEF\xBB\xBFIdentifier,\"Full name\",Grade,\"Last modified (grade)\",\"Feedback "
     "comments\"\n\"Participant 12345\",\"Ana García\",,-,\n",
     "\xEF\xBB\xBFIdentifier,\"Full name\",Grade,\"Last modified (grade)\",\"Feedback "
     "comments\"\n\"Participant 12345\",\"Ana García\",2.50,AHORA,\"hola: 5 de 10; multiplo: "
     "no compila\"\n"},
    {"otros_numeros_y_blancos_en_la_cabecera",
     " Identifier ,Grade\t,Last modified (grade)\nParticipant 1234,1,x\nParticipant 123456,2,y\n"
     "\"a\"\"b\",\"c\nd\",e\n",
     " Identifier ,Grade\t,Last modified (grade)\nParticipant 1234,1,x\nParticipant 123456,2,y\n"
     "\"a\"\"b\",\"c\nd\",e\n"},
};

TEST(Hoja, SeLlenaComoSeEscribio) {
    for (const auto& caso : kLlenados) {
        std::string problema;
        const auto h = leerHoja(caso.hoja, "h.csv", problema);
        // Must stop the test here, because the next check dereferences h.
        ASSERT_TRUE(h.has_value()) << caso.nombre << ": " << problema;
        std::vector<std::string> sinFila;
        // Compares whole strings, so line ends, the byte order mark, blanks and the quoting of
        // untouched cells must all survive.
        EXPECT_EQ(llenarHoja(*h, clase(), "AHORA", sinFila), caso.llena) << caso.nombre;
        const std::vector<std::string> sinAna{"García, Ana", "Pérez, Beto"};
        // AHORA is in an expected text only where Ana's row was filled, so it tells which students
        // must be reported without a row: Beto alone, or Ana and then Beto, in class order.
        const bool ana = caso.llena.find("AHORA") != std::string::npos;
        EXPECT_EQ(sinFila, ana ? std::vector<std::string>{"Pérez, Beto"} : sinAna) << caso.nombre;
    }
}

// (the column, its cells in two rows, the maximum read): the first row that shows one decides.
TEST(Hoja, SuCalificacionMaxima) {
    // "1.000,00" is quoted to stay one cell and reads as 1000, with the dot grouping thousands. A
    // "-" shows no maximum, so the 7 of the second row is taken; with "-" and an empty cell there
    // is none. A column with another title is ignored even if it holds numbers.
    const std::tuple<std::string, std::string, std::string, std::optional<double>> kMaximas[] = {
        {"Calificación máxima", "\"1.000,00\"", "5", 1000},
        {"Maximum grade", "100.00", "5", 100},
        {"Maximum grade", "-", "7", 7},
        {"Maximum grade", "-", "", std::nullopt},
        {"Nada", "10", "10", std::nullopt},
    };
    for (const auto& [columna, primera, segunda, maxima] : kMaximas) {
        std::string problema;
        // The tested column comes fourth, after the three that a sheet must have, so reading fails
        // for no other reason.
        const auto h =
            leerHoja(std::string("Identificador,Calificación,Última modificación (calificación),")
                         .append(columna)
                         .append("\nParticipante 1,,-,")
                         .append(primera)
                         .append("\nParticipante 2,,-,")
                         .append(segunda)
                         .append("\n"),
                     "h.csv", problema);
        ASSERT_TRUE(h.has_value()) << problema;
        EXPECT_EQ(maximaDeHoja(*h), maxima) << columna << " " << primera;
    }
}

struct Rechazo {
    const char* nombre;
    std::string hoja;
    // Pieces the message must contain, and pieces it must not.
    std::vector<std::string> dice, calla;
};

TEST(Hoja, SeRechazaDiciendoPorQue) {
    // A complete header, so the cases built on it are refused for what follows it.
    const std::string cabecera = "Identifier,Grade,Last modified (grade)\n";
    // A missing column is named alone, without those present; an empty sheet names all three. The
    // two limits are passed narrowly: kHojaMaxima bytes plus the header, and kCeldasMaximas
    // commas, which already make one cell more than allowed. The shift by 20 turns bytes into MiB.
    const Rechazo kRechazos[] = {
        {"sin_calificacion",
         "Identificador,Última modificación (calificación)\n",
         {"«Calificación» («Grade» en inglés)"},
         {"«Identificador»", "«Última"}},
        {"vacia", "", {"«Identificador»", "«Calificación»", "«Última modificación"}, {}},
        {"comillas_sin_cerrar", cabecera + "\"Participant 1,2,3\n", {"comillas sin cerrar"}, {}},
        {"demasiado_grande",
         cabecera + std::string(kHojaMaxima, 'x'),
         {"más de " + std::to_string(kHojaMaxima >> 20) + " MiB"},
         {}},
        {"demasiadas_celdas",
         cabecera + std::string(kCeldasMaximas, ','),
         {"más de " + std::to_string(kCeldasMaximas) + " celdas"},
         {}},
    };
    for (const auto& caso : kRechazos) {
        std::string problema;
        EXPECT_FALSE(leerHoja(caso.hoja, "h.csv", problema).has_value()) << caso.nombre;
        // Each reason opens with the file name given to leerHoja.
        EXPECT_TRUE(problema.starts_with("la hoja «h.csv» ")) << caso.nombre << ": " << problema;
        for (const auto& d : caso.dice) {
            EXPECT_NE(problema.find(d), std::string::npos) << caso.nombre << ": " << problema;
        }
        for (const auto& d : caso.calla) {
            EXPECT_EQ(problema.find(d), std::string::npos) << caso.nombre << ": " << problema;
        }
    }
}

}  // namespace
}  // namespace comprobar
