/*
 * Checks text conversion between UTF-8 bytes and the console's UTF-16 units in both directions,
 * and the building of a hidden line key by key. The two helper functions push a list of pieces
 * through a single converter and then finish it, so a letter, a surrogate pair or a CR LF split
 * between pieces depends on what the converter remembers. Tables hold the input and expected
 * result, with the case name printed on failure. The hidden-line tests feed one unit at a time,
 * look at the step returned and the line held, then empty it.
 */
#include "texto_consola.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using consola::texto_consola::DesdeConsola;
using consola::texto_consola::HaciaConsola;
using consola::texto_consola::LineaOculta;
using consola::texto_consola::Texto16;
using consola::texto_consola::Unidad;

// Copies unit by unit, so a character beyond U+FFFF stays a surrogate pair and a lone surrogate
// passes unchanged.
Texto16 unidades(std::u16string_view texto) { return {texto.begin(), texto.end()}; }

// All pieces share one converter and one output, which grows with each call.
Texto16 haciaConsola(const std::vector<std::string_view>& trozos) {
    HaciaConsola conversion;
    Texto16 texto;
    for (const auto trozo : trozos) {
        conversion.convertir(trozo, texto);
    }
    // Flushes a sequence still waiting for bytes: "x\xf0\x9f\x98" ends as x and a single U+FFFD.
    conversion.terminar(texto);
    return texto;
}

TEST(HaciaConsola, EscribeCadaSecuenciaYCadaParteMalFormada) {
    struct {
        const char* nombre;
        // Literals are split where a hex digit follows an escape, since "\xc2" "b" written
        // together would be read as one longer escape.
        std::string_view bytes;
        std::u16string_view esperado;
        // clang-format off
    } const casos[] = {
        {"texto con fin de linea", "¿Cuál?\n", u"¿Cuál?\r\n"},
        {"fuera del plano basico", "\xf0\x9f\x98\x80", u"\U0001F600"},
        {"letra partida por espacios", "i \xc3 \xb3 n", u"i \uFFFD \uFFFD n"},
        // The Unicode standard's own example of replacing maximal ill-formed parts.
        {"ejemplo del estandar", "a\xf1\x80\x80\xe1\x80\xc2" "b\x80" "c\x80\xbf" "d",
         u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd"},
        {"forma larga", "\xc0\xaf", u"\uFFFD\uFFFD"},
        {"forma larga de tres bytes", "\xe0\x80\xaf", u"\uFFFD\uFFFD\uFFFD"},
        {"sustituto codificado", "\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"mas alla de U+10FFFF", "\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"ultimo punto valido", "\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
        {"secuencia interrumpida", "\xe2\x82" "A", u"\uFFFDA"},
        {"secuencia sin terminar al final", "x\xf0\x9f\x98", u"x\uFFFD"},
        {"byte imposible", "\xff\xfe", u"\uFFFD\uFFFD"},
    };
    // clang-format on
    for (const auto& c : casos) {
        EXPECT_EQ(haciaConsola({c.bytes}), unidades(c.esperado)) << c.nombre;
    }
}

TEST(HaciaConsola, UnaSecuenciaCortadaEntreDosEscriturasSeCompleta) {
    const std::string_view bytes =
        "\xc2\xbf"
        "Cu\xc3\xa1l \xf0\x9f\x98\x80 \xe2\x82\xac\n\xff";
    const Texto16 entero = haciaConsola({bytes});
    // Both ends are included, so one piece is empty at cuts 0 and 18. Cut 10 falls inside the
    // four-byte letter, leaving f0 9f for the first call and 98 80 for the second.
    for (std::size_t corte = 0; corte <= bytes.size(); ++corte) {
        EXPECT_EQ(haciaConsola({bytes.substr(0, corte), bytes.substr(corte)}), entero) << corte;
    }
    // Nothing is shown of a sequence until it is complete, so a prompt never shows half a letter.
    HaciaConsola conversion;
    Texto16 texto;
    conversion.convertir("a\xc3", texto);
    EXPECT_EQ(texto, unidades(u"a"));
    conversion.convertir("\xb1", texto);
    EXPECT_EQ(texto, unidades(u"añ"));
}

struct Leido {
    std::string bytes;
    // False once a Ctrl-Z at the start of a line has ended the input.
    bool sigue;
};

Leido desdeConsola(const std::vector<std::u16string_view>& trozos) {
    DesdeConsola conversion;
    Leido leido{"", true};
    for (const auto trozo : trozos) {
        const Texto16 texto = unidades(trozo);
        // The loop goes on after false and keeps the last answer, so the converter must stay
        // ended: with "\x1a\r\n" then "otra\r\n" nothing is written and the result is still false.
        leido.sigue = conversion.convertir(texto, leido.bytes);
    }
    // Finishing releases what was held back for the next read: a final CR comes out as it is, a
    // lone high surrogate as ef bf bd.
    if (leido.sigue) {
        conversion.terminar(leido.bytes);
    }
    return leido;
}

TEST(DesdeConsola, DaLosBytesQueDaUnTerminalLinux) {
    struct {
        const char* nombre;
        // Each element is one console read. Where a read ends matters, because Ctrl-Z ends the
        // input only at the start of a line; elsewhere it drops the rest of that line, its end
        // included, even across reads.
        std::vector<std::u16string_view> trozos;
        std::string_view bytes;
        bool sigue;
        // clang-format off
    } const casos[] = {
        {"linea con acento", {u"canción\r\n"}, "canci\xc3\xb3n\n", true},
        {"par sustituto", {u"\U0001F600\r\n"}, "\xf0\x9f\x98\x80\n", true},
        {"par partido entre dos lecturas", {u"a\xD83D", u"\xDE00" u"b"}, "a\xf0\x9f\x98\x80" "b",
         true},
        {"CR LF partido entre dos lecturas", {u"ab\r", u"\ncd\r\n"}, "ab\ncd\n", true},
        {"CR suelto", {u"a\rb"}, "a\rb", true},
        {"CR al final de todo", {u"a\r"}, "a\r", true},
        {"sustituto bajo suelto", {u"a\xDE00" u"b"}, "a\xef\xbf\xbd" "b", true},
        {"sustituto alto seguido de otra cosa", {u"\xD83D" u"b"}, "\xef\xbf\xbd" "b", true},
        {"sustituto alto al final de todo", {u"a\xD83D"}, "a\xef\xbf\xbd", true},
        {"CR y sustituto alto al final", {u"a\r\xD83D"}, "a\r\xef\xbf\xbd", true},
        {"Ctrl-Z al empezar", {u"\x1a\r\n", u"otra\r\n"}, "", false},
        {"Ctrl-Z tras una linea", {u"uno\r\n", u"\x1a\r\n"}, "uno\n", false},
        {"Ctrl-Z tras una linea en la misma lectura", {u"uno\r\n\x1a\r\n"}, "uno\n", false},
        {"Ctrl-Z dentro de una linea", {u"ab\x1a" u"cd\r\n", u"ef\r\n"}, "abef\n", true},
        // The second read is the rest of a long line, not the start of one.
        {"Ctrl-Z tras un trozo sin fin de linea", {u"ab", u"\x1a" u"cd\r\n", u"\x1a\r\n"}, "ab",
         false},
        {"resto de linea larga tras Ctrl-Z", {u"a\x1a" u"b", u"cd", u"e\r\n", u"f\r\n"}, "af\n",
         true},
    };
    // clang-format on
    for (const auto& c : casos) {
        const Leido leido = desdeConsola(c.trozos);
        EXPECT_EQ(leido.bytes, c.bytes) << c.nombre;
        EXPECT_EQ(leido.sigue, c.sigue) << c.nombre;
    }
}

// What a hidden answer typed key by key becomes: the line as DesdeConsola then takes it.
TEST(LineaOculta, JuntaLaLineaComoLaConsolaSinGuardarla) {
    using Paso = LineaOculta::Paso;
    const struct {
        const char* nombre;
        // A backspace removes a whole character, so one is enough for the two units of U+1F600,
        // and on an empty line it does nothing.
        std::u16string_view tecleado;
        std::u16string_view linea;
        Paso paso;
    } casos[] = {
        {"enter", u"pat\r", u"pat\r\n", Paso::lista},
        {"ctrl_j", u"pat\n", u"pat\r\n", Paso::lista},
        {"sin_enter", u"pat", u"pat", Paso::sigue},
        {"retroceso", u"pax\bta\r", u"pata\r\n", Paso::lista},
        {"ctrl_retroceso", u"pax\x7Fta\r", u"pata\r\n", Paso::lista},
        {"retroceso_de_mas", u"p\b\b\bq\r", u"q\r\n", Paso::lista},
        {"retroceso_de_un_par", u"a\U0001F600\b\r", u"a\r\n", Paso::lista},
        {"retroceso_tras_la_n", u"\u00F1\b\u00F1\r", u"\u00F1\r\n", Paso::lista},
        {"esc_borra_la_linea",
         u"mal\x1B"
         u"bien\r",
         u"bien\r\n", Paso::lista},
        {"ctrl_z_se_guarda", u"\x1A\r", u"\x1A\r\n", Paso::lista},
        {"ctrl_c", u"pata\x03", u"", Paso::interrumpida},
    };
    for (const auto& c : casos) {
        LineaOculta linea;
        Paso paso = Paso::sigue;
        // The key that ends the line is the last one in each case, so `paso` finishes with the
        // answer to that key.
        for (const char16_t u : c.tecleado) {
            // cppcheck-suppress useStlAlgorithm ; each key is typed, in order
            paso = linea.tomar(static_cast<Unidad>(u));
        }
        EXPECT_EQ(paso, c.paso) << c.nombre;
        EXPECT_EQ(Texto16(linea.linea()), unidades(c.linea)) << c.nombre;
        linea.vaciar();
        EXPECT_TRUE(linea.linea().empty()) << c.nombre;
    }
}

TEST(LineaOculta, UnaLineaLargaSaleATrozosConSitioParaElFin) {
    LineaOculta linea;
    std::size_t tomadas = 0;
    // No Enter is typed, so only a full buffer can stop the loop. The key that fills it is stored
    // but not counted, hence the `tomadas + 1` below.
    while (linea.tomar(Unidad{'x'}) == LineaOculta::Paso::sigue) {
        ++tomadas;
    }
    // Two units stay free for the CR LF that Enter adds; the full piece itself comes out without a
    // line end.
    EXPECT_EQ(linea.linea().size(), LineaOculta::kCapacidad - 2);
    EXPECT_EQ(tomadas + 1, LineaOculta::kCapacidad - 2);
    linea.vaciar();
    // After emptying, Enter alone gives just the line end, which closes the long line begun by the
    // earlier piece.
    EXPECT_EQ(linea.tomar(Unidad{'\r'}), LineaOculta::Paso::lista);
    EXPECT_EQ(Texto16(linea.linea()), unidades(u"\r\n"));
}

}  // namespace
