// How a failed case differs, as the report names it and a class credits it: texts compared
// word by word, with the traps where folding case, accents or blanks would hide another text;
// then whole runs, where a prompt shown late or a crash decides the kind.
#include "juicio/diferencia.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "casos/reglas.h"
#include "corridas.h"
#include "juicio/juicio.h"
#include "juicio/recuento.h"

namespace comprobar {
namespace {

using std::chrono::milliseconds;

struct Par {
    const char* esperada;
    const char* escrita;
    unsigned rasgos;
    // What the report says of it; "" when it is not form.
    const char* dice;
};

const Par kPares[] = {
    {"Introduce un número: ", "Introduce un numero: ", kTildes,
     "solo difiere en las tildes: «numero» donde va «número»"},
    {"5 NO es múltiplo de 3\n", "5 no es múltiplo de 3\n", kMayusculas,
     "solo difiere en las mayúsculas: «no» donde va «NO»"},
    {"Él dijo\n", "él dijo\n", kMayusculas, "solo difiere en las mayúsculas: «él» donde va «Él»"},
    {"Número\n", "NUMERO\n", kTildes | kMayusculas,
     "solo difiere en las tildes y las mayúsculas: «NUMERO» donde va «Número»"},
    {"> 16\n", ">16\n", kBlancos, "solo difiere en los blancos: «>16» donde va «> 16»"},
    {"Número> ", "Número>", kBlancos, "solo difiere en los blancos: «Número>» donde va «Número>·»"},
    {"a\nb\n", "a\r\nb\r\n", kFinesDeLinea,
     "solo difiere en los finales de línea: «a\\r\\nb» donde va «a\\nb»"},
    {"uno\n", "uno\n\n", kFinesDeLinea,
     "solo difiere en los finales de línea: «uno\\n\\n» donde va «uno\\n»"},
    {"El área es 3.14\n", "El \xE1rea es 3.14\n", kCodificacion,
     "solo difiere en la codificación: «\\xE1rea» donde va «área»"},
    {"El área\n", "EL \xC1REA\r\n", kCodificacion | kMayusculas | kFinesDeLinea,
     "solo difiere en la codificación, las mayúsculas y los finales de línea: «\\xC1REA» donde "
     "va «área»"},
    {"“sí” – 5 €\n", "\x93s\xed\x94 \x96 5 \x80\n", kCodificacion,
     "solo difiere en la codificación: «\\x93s\\xED\\x94» donde va «“sí”»"},
    {"Total: 5\n", "Total:5\n", kBlancos,
     "solo difiere en los blancos: «Total:5» donde va «Total: 5»"},
    {"uno\ndos\n", "uno dos\n", kBlancos | kFinesDeLinea,
     "solo difiere en los blancos y los finales de línea: «uno dos» donde va «uno\\ndos»"},
    // Blanks that join or part letters make other words, and how words are spaced on a line
    // is what the line says: espaciado's whole task.
    {"H o l a\n", "Hola\n", 0, ""},
    {"a \t b\n", "a\tb\n", 0, ""},
    {"es  par\n", "es par\n", 0, ""},
    {"1 23\n", "12 3\n", 0, ""},
    // ñ is a letter, not an n with an accent.
    {"año\n", "ano\n", 0, ""},
    // One word only in case, the next another word.
    {"Es par\n", "ES impar\n", 0, ""},
    // A number that differs is never form, however it is written.
    {"3.14\n", "3,14\n", 0, ""},
    {"3.14\n", "3.140\n", 0, ""},
    {"10\n", "1O\n", 0, ""},
    {"El área es 3.14\n", "El \xE1rea es 3.15\n", 0, ""},
    // A sign is a word of its own.
    {"¿Cuántos?\n", "Cuantos?\n", 0, ""},
    {"algo\n", "", 0, ""},
    {"", "algo\n", 0, ""},
};

TEST(Diferencia, CadaParSuForma) {
    for (const auto& p : kPares) {
        SCOPED_TRACE(std::string(p.esperada) + " / " + p.escrita);
        const Escritura e = comoDifiere(p.esperada, p.escrita);
        EXPECT_EQ(e.rasgos, p.rasgos);
        EXPECT_EQ(e.soloForma(), p.rasgos != 0);
        EXPECT_EQ(formaEnPalabras(e), p.dice);
    }
    // The decimal comma is told apart, and is no form.
    EXPECT_TRUE(comoDifiere("3.14\n", "3,14\n").comaDecimal);
    EXPECT_FALSE(comoDifiere("3.14\n", "3,15\n").comaDecimal);
    EXPECT_FALSE(comoDifiere("numero\n", "número\n").comaDecimal);
}

Esperado conPregunta(std::string salida, std::string entrada = "4\n") {
    Caso c;
    c.nombre = "uno";
    c.entrada = std::move(entrada);
    c.salida = std::move(salida);
    Esperado e = esperado(c, {}, Sistema::linux);
    e.finesDePregunta = {"> "};
    return e;
}

// A whole run: the prompt "> " before the read of "4" (the byte its wait is at), then the
// answer.
TEST(Diferencia, CadaCorridaSuClase) {
    struct Fila {
        const char* que;
        const char* esperada;
        const char* salida;
        std::size_t pausa;
        Resultado::Fin fin;
        const char* error;
        Diferencia diferencia;
    };
    using F = Resultado::Fin;
    const Fila filas[] = {
        {"igual", "número> 16\n", "número> 16\n", 9, F::normal, "", Diferencia::ninguna},
        {"sin tilde", "número> 16\n", "numero> 16\n", 8, F::normal, "", Diferencia::forma},
        {"sin el blanco de la pregunta", "número> 16\n", "número>16\n", 8, F::normal, "",
         Diferencia::forma},
        {"la pregunta tras leer", "número> 16\n", "número> 16\n", 0, F::normal, "",
         Diferencia::tarde},
        {"tarde y sin tilde", "número> 16\n", "numero> 16\n", 0, F::normal, "", Diferencia::tarde},
        {"tarde y otra", "número> 16\n", "número> 17\n", 0, F::normal, "", Diferencia::distinta},
        {"sin tilde, y una señal", "número> 16\n", "numero> 16\n", 8, F::senal, "",
         Diferencia::distinta},
        {"igual, y la salida de error", "número> 16\n", "número> 16\n", 9, F::normal, "x",
         Diferencia::distinta},
        {"otro número", "número> 16\n", "número> 61\n", 9, F::normal, "", Diferencia::distinta},
    };
    for (const auto& f : filas) {
        SCOPED_TRACE(f.que);
        Resultado r = corrida(f.salida, {f.pausa});
        r.fin = f.fin;
        r.codigo = f.fin == F::senal ? 11 : 0;
        r.error = f.error;
        const Juicio j = juzgar(conPregunta(f.esperada), 0, r, false);
        EXPECT_EQ(j.diferencia, f.diferencia);
        // Counted, the case carries its kind to the class; set apart, none.
        Recuento recuento;
        Caso caso;
        caso.nombre = "uno";
        EXPECT_EQ(
            anotar(caso, {}, Peso::contado, j, r, milliseconds{5000}, false, recuento).diferencia,
            f.diferencia);
        EXPECT_EQ(
            anotar(caso, {}, Peso::eleccion, j, r, milliseconds{5000}, false, recuento).diferencia,
            Diferencia::ninguna);
    }
    const Resultado r = corrida("numero> 16\n", {8});
    EXPECT_EQ(
        enPalabras(juzgar(conPregunta("número> 16\n"), 0, r, false), r, 0, milliseconds{5000}),
        "la salida solo difiere en las tildes: «numero» donde va «número»");
}

}  // namespace
}  // namespace comprobar
