// The class's files read back as their readers would: the CSV's fields, the JSON parsed, the
// JUnit XML checked for well-formedness, the page for what it escapes and what it loads. The
// page as a browser draws it is tests/navegador.py's.
#include "clase/clase.h"

#include <gtest/gtest.h>

#include <cctype>
#include <limits>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "utf8.h"

namespace comprobar {
namespace {

using nlohmann::json;

// Names a student could give a folder, and texts a program could write, meant to break a file.
const std::string kHostil = "<script>alert(1)</script>]]>&amp;\"'\x01\x1b[31m\xff\xc3";

// `diferencia` and `terminoMal` keep their defaults; fallado() and terminoMal() below set them.
CasoDeClase caso(std::string nombre, Veredicto veredicto, bool contado, double segundos = 0.5) {
    CasoDeClase c;
    c.nombre = std::move(nombre);
    c.veredicto = veredicto;
    // Built from `c.nombre` because the parameter `nombre` has already been moved from.
    c.razon = "razón de " + c.nombre;
    c.contado = contado;
    c.segundos = segundos;
    return c;
}

// The tallies are worked out from the cases, so they cannot disagree with them. For bea's
// `multiplo`, one counted failure and two uncounted cases give `bien` 0 and `contados` 1. The flag
// `terminoMal` is the entry's own and is not deduced from the cases.
Entrega comprobada(std::vector<CasoDeClase> casos, bool terminoMal = false) {
    Entrega e;
    e.estado = Entrega::Estado::comprobada;
    e.archivo = "programa.c";
    for (const auto& c : casos) {
        e.contados += c.contado ? 1U : 0U;
        e.bien += c.contado && c.veredicto == Veredicto::bien ? 1U : 0U;
    }
    // Must come after the loop, which still reads `casos`.
    e.casos = std::move(casos);
    e.terminoMal = terminoMal;
    e.informe = "[bien] uno\n";
    return e;
}

// For states without cases: the list stays empty and the tallies keep their defaults.
Entrega en(Entrega::Estado estado, std::string informe = "") {
    Entrega e;
    e.estado = estado;
    e.informe = std::move(informe);
    return e;
}

// A class with a student per state a program can be in: passed, failed, ended badly, not
// compiled, not run, not handed in.
Clase todosLosEstados() {
    // Other tests depend on this exact content by index and by count: 3 students by 2 programs
    // give 6 suites, and 4 + 4 + 2 entries give 10 test cases. A student or case added here means
    // updating those numbers.
    Clase c;
    c.carpeta = "clase_1b";
    c.cabecera = "Cada caso se ejecuta aislado.\n";
    // The order matters: each student's entry k belongs to program k.
    c.programas = {"multiplo", "media"};
    const Entrega pasa =
        comprobada({caso("uno", Veredicto::bien, true), caso("dos", Veredicto::bien, true)});
    c.alumnos = {
        {"ana",
         {pasa,
          comprobada({caso("uno", Veredicto::bien, true), caso("dos", Veredicto::mal, true)})}},
        {"bea",
         {comprobada({caso("uno", Veredicto::mal, true), caso("elige", Veredicto::eleccion, false),
                      caso("elige_mal", Veredicto::mal, false)},
                     true),
          en(Entrega::Estado::noCompila, "media.c:3:1: error: falta ';'\n")}},
        {"carlos", {en(Entrega::Estado::error, "no se pudo ejecutar\n"), Entrega{}}},
    };
    return c;
}

// ---- Marks

TEST(ClaseNotas, PesosComoSeEscriben) {
    // Weights come back in the order of `columnas`. A name in `conocidos` alone, such as `maxmin`,
    // is accepted and left out of the result; a name in neither list, such as `nadie`, is refused.
    const std::vector<std::string> columnas = {"hola", "multiplo"};
    const std::vector<std::string> conocidos = {"hola", "maxmin", "multiplo"};
    // A program not mentioned weighs 1. The comma both separates and marks decimals:
    // `multiplo=2,hola=0,5` has to give 2 and 0.5, not a stray `5`. The last text mixes comments,
    // spaces, CRLF and `;`, and a weight of 0 is valid.
    const std::vector<std::pair<std::string, std::vector<double>>> bien = {
        {"", {1, 1}},
        {"multiplo=2,hola=0,5", {0.5, 2}},
        {"# pesos\nhola = 3  # el primero\r\nmaxmin=4; multiplo=0\n", {3, 0}},
    };
    for (const auto& [texto, pesos] : bien) {
        std::string problema;
        EXPECT_EQ(leerPesos(texto, columnas, conocidos, problema), pesos) << texto;
    }
    // No equals sign, a negative weight, something that is not a number, and an unknown program.
    for (const std::string texto : {"hola", "hola=-1", "hola=x", "nadie=2"}) {
        std::string problema;
        EXPECT_FALSE(leerPesos(texto, columnas, conocidos, problema)) << texto;
        EXPECT_TRUE(problema.starts_with("--pesos: ")) << problema;
    }
}

// What each kind of fault is worth: the defaults, the strict rule (0 for both) and others.
TEST(ClaseNotas, CadaDiferenciaSuCredito) {
    // The first of the Creditos is for a fault of form, the second for late output. No difference
    // is worth 1 and a different output 0 in every row, whatever the credits.
    struct Fila {
        Creditos creditos;
        double ninguna, forma, tarde, distinta;
    };
    const Fila filas[] = {
        {{}, 1, 0.75, 0.5, 0},
        {{0, 0}, 1, 0, 0, 0},
        {{1, 0.25}, 1, 1, 0.25, 0},
    };
    for (const auto& f : filas) {
        EXPECT_DOUBLE_EQ(credito(Diferencia::ninguna, f.creditos), f.ninguna);
        EXPECT_DOUBLE_EQ(credito(Diferencia::forma, f.creditos), f.forma);
        EXPECT_DOUBLE_EQ(credito(Diferencia::tarde, f.creditos), f.tarde);
        EXPECT_DOUBLE_EQ(credito(Diferencia::distinta, f.creditos), f.distinta);
    }
    // The defaults are also pinned by their numbers, so changing a constant has to be done here as
    // well.
    EXPECT_DOUBLE_EQ(kCreditoDeForma, 0.75);
    EXPECT_DOUBLE_EQ(kCreditoDeTarde, 0.5);
}

// A counted failure that says how it failed, so it can earn partial credit.
CasoDeClase fallado(std::string nombre, Diferencia d) {
    CasoDeClase c = caso(std::move(nombre), Veredicto::mal, true);
    c.diferencia = d;
    return c;
}

// A case outside the count that ended badly. It affects the mark through the bounded part for
// endings, not through the credits.
CasoDeClase terminoMal(std::string nombre, Veredicto v) {
    CasoDeClase c = caso(std::move(nombre), v, false);
    c.terminoMal = true;
    return c;
}

// A counted case is worth its credit; cases judged only on how they end take a bounded part.
TEST(ClaseNotas, CadaCasoSuParte) {
    // The building blocks of the rows: a full pass, a choice that ended well, a choice that ended
    // badly, and a case of verdict deC that also ended badly.
    const CasoDeClase bien = caso("bien", Veredicto::bien, true);
    const CasoDeClase elige = caso("elige", Veredicto::eleccion, false);
    const CasoDeClase eligeMal = terminoMal("elige_mal", Veredicto::mal);
    const CasoDeClase deC = terminoMal("de_c", Veredicto::deC);
    struct Fila {
        const char* que;
        std::vector<CasoDeClase> casos;
        double porOmision, estricta, sobre100;
    };
    // The mark is the average credit of the counted cases times 10, less up to 2 for bad endings
    // in proportion. First row: (1 + 0.75 + 0.5 + 0) / 4 gives 5.625, or 2.5 when partial credit
    // is 0. With one bad ending out of two, 1 point goes and 9 is left. With no counted case the
    // mark starts from 10, so one bad ending out of one leaves 8.
    const Fila filas[] = {
        {"una de cada",
         {bien, fallado("f", Diferencia::forma), fallado("t", Diferencia::tarde),
          fallado("d", Diferencia::distinta)},
         5.625,
         2.5,
         56.25},
        // Right in every counted case, and crashing in every choice: at most 2 of 10 lost.
        {"media",
         {bien, bien, bien, bien, eligeMal, eligeMal, eligeMal, eligeMal, eligeMal, eligeMal},
         8,
         8,
         80},
        {"la mitad de las elecciones", {bien, elige, eligeMal}, 9, 9, 90},
        {"apartado con --sin",
         {bien, terminoMal("aparte", Veredicto::mal), caso("a", Veredicto::aparte, false)},
         9,
         9,
         90},
        {"de C no cuenta de ninguna manera", {bien, deC}, 10, 10, 100},
        {"sin casos que cuenten", {eligeMal}, 8, 8, 80},
        {"nunca por debajo de 0", {fallado("d", Diferencia::distinta), eligeMal}, 0, 0, 0},
        {"un fallo que no dice cómo", {bien, caso("mal", Veredicto::mal, true)}, 5, 5, 50},
    };
    // The same entry is marked under three settings of one class. The credits have to go back to
    // their defaults before `sobre` becomes 100, or the third mark would be the strict one.
    for (const auto& f : filas) {
        Clase c;
        // In the last row the failed case keeps the default difference, so its verdict has to
        // decide before its difference does: otherwise it would be worth a full credit and the
        // mark would be 10, not 5.
        const Entrega e = comprobada(f.casos);
        EXPECT_DOUBLE_EQ(nota(e, c), f.porOmision) << f.que;
        c.creditos = {0, 0};
        EXPECT_DOUBLE_EQ(nota(e, c), f.estricta) << f.que;
        c.creditos = {};
        c.sobre = 100;
        EXPECT_DOUBLE_EQ(nota(e, c), f.sobre100) << f.que;
    }
    Clase c;
    // Without checked cases there is no average to take: the mark is a plain 0, not the full mark
    // that an entry without counted cases starts from.
    EXPECT_DOUBLE_EQ(nota(en(Entrega::Estado::noCompila), c), 0);
    EXPECT_DOUBLE_EQ(nota(Entrega{}, c), 0);
}

// `a` earns 10 and `b`, not handed in, earns 0 but still weighs: (3 × 10 + 1 × 0) / 4 = 7.5.
TEST(ClaseNotas, LaFinalPorSusPesos) {
    Clase c;
    c.programas = {"a", "b"};
    c.pesos = {3, 1};
    c.alumnos = {{"ana", {comprobada({caso("uno", Veredicto::bien, true)}), Entrega{}}}};
    EXPECT_DOUBLE_EQ(notaFinal(c, c.alumnos[0]), 7.5);
    // At most two decimals, rounded, with a point and no trailing zeros. Trimming must stop at the
    // point: 10 stays `10`, and 0.05 keeps its inner zero.
    EXPECT_EQ(enNumero(7.5), "7.5");
    EXPECT_EQ(enNumero(20.0 / 3), "6.67");
    EXPECT_EQ(enNumero(10), "10");
    EXPECT_EQ(enNumero(0.05), "0.05");
}

// The sentence that tells how a mark is made says the numbers the mark uses.
TEST(ClaseNotas, LaFraseDiceLosNumeros) {
    // The prose writes decimals with a comma, unlike enNumero. The leading space in some fragments
    // keeps a number from matching as the tail of a longer one, as `0 el que solo` would inside
    // `10 el que solo`.
    Clase c;
    const std::string porOmision = comoSeHaceLaNota(c);
    for (const char* parte : {"10 × C / M", " 0,75 el que solo difiere en la forma",
                              " 0,5 el que sale igual pero", "hasta 2 puntos"}) {
        EXPECT_NE(porOmision.find(parte), std::string::npos) << parte << "\n" << porOmision;
    }
    // The part for bad endings follows the scale: a fifth of it, so 2 points out of 10 become 1.5
    // out of 7.5.
    c.sobre = 7.5;
    c.creditos = {0, 0.25};
    const std::string otra = comoSeHaceLaNota(c);
    for (const char* parte :
         {"7,5 × C / M", " 0 el que solo", " 0,25 el que sale", "hasta 1,5 puntos"}) {
        EXPECT_NE(otra.find(parte), std::string::npos) << parte << "\n" << otra;
    }
}

// ---- CSV

TEST(ClaseCsv, ComillasYFormulas) {
    // Two separate rules meet here. A field is quoted, with inner quotes doubled, when it holds a
    // comma, a quote, a line end, a semicolon or a tab. An apostrophe goes before a formula sign
    // at the start of the field or right after a separator or quote. So `+1` gets just the
    // apostrophe, `a;b` just the quotes, and `a=b` neither.
    const std::vector<std::pair<std::string, std::string>> campos = {
        {"ana", "ana"},
        {"a,b", "\"a,b\""},
        {"di \"hola\"", "\"di \"\"hola\"\"\""},
        {"dos\nlíneas", "\"dos\nlíneas\""},
        {"a\r", "\"a\r\""},
        {"a=b", "a=b"},
        // A spreadsheet would run these as formulas.
        {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
        {"+1", "'+1"},
        {"-1", "'-1"},
        {"@SUMA", "'@SUMA"},
        {"\tx", "\"'\tx\""},
        {"\rx", "\"'\rx\""},
        // Split on ';' (a Spanish locale), on a tab, or without our quotes, each part would
        // start a cell of its own.
        {"a;b", "\"a;b\""},
        {"x;=1+1", "\"x;'=1+1\""},
        {"=1;=2", "\"'=1;'=2\""},
        {"a,+b", "\"a,'+b\""},
        {"t\t@x", "\"t\t'@x\""},
        {"dos\n-1", "\"dos\n'-1\""},
        {"a;;-1", "\"a;;'-1\""},
        // A quote there would open a quoted cell whose text starts with what follows it.
        {"q;\"=1\"", "\"q;'\"\"=1\"\"\""},
        {"a; =b", "\"a; =b\""},
        {"a;", "\"a;\""},
        // Bytes that are not UTF-8 would garble the file's encoding.
        {"jos\xe9", "jos\xEF\xBF\xBD"},
    };
    // Each text is used as a student's name. With no identifier set, the name fills the first
    // column too, so the expected field appears twice in the row.
    for (const auto& [nombre, campo] : campos) {
        Clase c;
        c.programas = {"multiplo"};
        c.alumnos = {{nombre, {comprobada({caso("uno", Veredicto::bien, true)})}}};
        EXPECT_EQ(enCsv(c), std::string("identificador,alumno,multiplo,total\r\n")
                                .append(campo)
                                .append(",")
                                .append(campo)
                                .append(",10,10\r\n"))
            << nombre;
    }
}

TEST(ClaseCsv, UnaFilaPorAlumnoYSusNotas) {
    // ana has 10 and 5, so 7.5 in all. bea's one counted case failed and her other program did not
    // compile, so both are 0.
    Clase c = todosLosEstados();
    // An identifier replaces the name in the first column alone; the second still shows the name.
    c.alumnos[1].identificador = "12345";
    EXPECT_EQ(enCsv(c),
              "identificador,alumno,multiplo,media,total\r\n"
              "ana,ana,10,5,7.5\r\n"
              "12345,bea,0,0,0\r\n"
              "carlos,carlos,0,0,0\r\n");
    // A student short of entries still has a mark per program.
    c.alumnos[0].entregas.pop_back();
    // The missing entry counts as 0 and still weighs: (10 + 0) / 2 = 5. The row keeps its five
    // columns.
    EXPECT_NE(enCsv(c).find("ana,ana,10,0,5\r\n"), std::string::npos);
}

// ---- JSON

TEST(ClaseJson, CadaEstadoConSusCampos) {
    // parse throws on text that is not valid JSON, which fails the test before any field is looked
    // at.
    const json j = json::parse(enJsonDeClase(todosLosEstados()));
    EXPECT_EQ(j.at("formato"), "comprobar-clase");
    EXPECT_EQ(j.at("version"), 1);
    EXPECT_EQ(j.at("carpeta"), "clase_1b");
    // A braced list of plain strings makes a JSON array, so the order of the programs is compared
    // too.
    EXPECT_EQ(j.at("programas"), json({"multiplo", "media"}));
    ASSERT_EQ(j.at("alumnos").size(), 3U);

    // `casos` is how many cases are listed and `contados` how many of them count: bea's `multiplo`
    // lists 3 and counts 1.
    struct Esperado {
        std::size_t alumno;
        std::string programa, estado, celda;
        std::size_t bien, contados, casos;
        bool terminoMal, paso;
    };
    // The cell `ERROR` comes about in two ways: after the tally when a checked entry ended badly,
    // and alone when the program could not be run. `termino_mal` is true just in the first.
    const std::vector<Esperado> tabla = {
        {0, "multiplo", "comprobada", "2/2", 2, 2, 2, false, true},
        {0, "media", "comprobada", "1/2", 1, 2, 2, false, false},
        {1, "multiplo", "comprobada", "0/1 ERROR", 0, 1, 3, true, false},
        {1, "media", "no_compila", "no compila", 0, 0, 0, false, false},
        {2, "multiplo", "error", "ERROR", 0, 0, 0, false, false},
        {2, "media", "no_entregada", "no entregado", 0, 0, 0, false, false},
    };
    for (const auto& e : tabla) {
        // Adds the program and state to any failure inside the loop, since the checks themselves
        // print values alone.
        SCOPED_TRACE(e.programa + " " + e.estado);
        const json& a = j.at("alumnos").at(e.alumno);
        const json& p = a.at("programas").at(e.programa);
        EXPECT_EQ(p.at("estado"), e.estado);
        EXPECT_EQ(p.at("celda"), e.celda);
        EXPECT_EQ(p.at("bien"), e.bien);
        EXPECT_EQ(p.at("cuentan"), e.contados);
        EXPECT_EQ(p.at("termino_mal"), e.terminoMal);
        EXPECT_EQ(p.at("paso"), e.paso);
        EXPECT_EQ(p.at("casos").size(), e.casos);
        // Both keys are there as text in every state, even when empty, so a reader need not test
        // for them.
        EXPECT_TRUE(p.at("archivo").is_string());
        EXPECT_TRUE(p.at("informe").is_string());
    }
    // `j` is const, so [] does not check that a key exists. The loop above has already reached
    // these keys with at(), which throws if one is missing.
    EXPECT_EQ(j["alumnos"][1]["programas"]["media"]["informe"], "media.c:3:1: error: falta ';'\n");
    const json& elige = j["alumnos"][1]["programas"]["multiplo"]["casos"][1];
    // A braced list of pairs that start with a string makes an object. The whole object is
    // compared, so a field added to or dropped from a case fails here.
    EXPECT_EQ(elige, json({{"nombre", "elige"},
                           {"veredicto", "eleccion"},
                           {"razon", "razón de elige"},
                           {"cuenta", false},
                           {"segundos", 0.5},
                           {"diferencia", "ninguna"}}));
}

// The JSON library throws by default when it dumps a string that is not UTF-8, so enJsonDeClase
// has to deal with such bytes first.
TEST(ClaseJson, UnNombreQueNoEsUtf8NoLaRompe) {
    Clase c = todosLosEstados();
    c.carpeta = "clase\xff";
    c.alumnos[0].nombre = kHostil;
    std::string texto;
    ASSERT_NO_THROW(texto = enJsonDeClase(c));
    const json j = json::parse(texto);
    // The lone byte ff turns into U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(j.at("carpeta"), "clase\xEF\xBF\xBD");
    // What is UTF-8 comes back as it was, control bytes too.
    const std::string nombre = j["alumnos"][0]["nombre"];
    // Compares up to the first invalid byte, as what follows it has to change. Quotes, tags and
    // control bytes before it must survive the round trip.
    EXPECT_EQ(nombre.substr(0, kHostil.find('\xff')), kHostil.substr(0, kHostil.find('\xff')));
    EXPECT_TRUE(cimientos::esUtf8(nombre));
}

// ---- JUnit XML

// Why `xml` is not a well-formed XML 1.0 document, or "" when it is: a prolog, one root, tags
// that nest and close, quoted attributes, no raw < or & in text or values, only the predefined
// or numeric references, and only the characters XML allows.
std::string malFormado(std::string_view xml) {
    // Checks on the whole text come first. After them a single pass moves the cursor `k` forward,
    // keeping the open tags on a stack, and stops at the first fault found.
    if (!cimientos::esUtf8(xml)) {
        return "not UTF-8";
    }
    if (std::any_of(xml.begin(), xml.end(), [](char c) {
            // char may be signed, and then bytes from 0x80 up would be negative and count as below
            // 0x20. The cast keeps accented letters from being taken for control bytes.
            return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r';
        })) {
        return "a control byte";
    }
    // The two characters are looked for by their UTF-8 bytes: they are valid UTF-8, so the first
    // check lets them through, but XML does not allow them.
    if (xml.find("\xEF\xBF\xBE") != std::string_view::npos ||
        xml.find("\xEF\xBF\xBF") != std::string_view::npos) {
        return "U+FFFE or U+FFFF";
    }
    // The helpers below share this cursor by reference. empieza just looks; blancos, nombre and a
    // successful referencia move it.
    std::size_t k = 0;
    const auto empieza = [&](std::string_view s) { return xml.substr(k, s.size()) == s; };
    const auto blancos = [&] {
        while (k < xml.size() && std::string_view(" \t\r\n").find(xml[k]) != std::string::npos) {
            ++k;
        }
    };
    // Gives an empty string and leaves `k` alone when no name starts there, which callers take as
    // the fault.
    const auto nombre = [&] {
        const std::size_t inicio = k;
        while (k < xml.size() && (std::isalnum(static_cast<unsigned char>(xml[k])) != 0 ||
                                  std::string_view("-_:.").find(xml[k]) != std::string::npos)) {
            ++k;
        }
        return std::string(xml.substr(inicio, k - inicio));
    };
    // Expects `k` on the `&`. On success it leaves `k` after the `;`, so callers must not advance
    // again; on failure `k` does not move.
    const auto referencia = [&] {
        // The limits of 7 decimal and 6 hexadecimal digits also keep std::stoul below from
        // overflowing.
        static const std::regex valida("amp|lt|gt|quot|apos|#([0-9]{1,7})|#x([0-9a-fA-F]{1,6})");
        const std::size_t fin = xml.find(';', k);
        std::smatch m;
        // Has to be a named string: the groups in `m` point into it and are read further down.
        const std::string cuerpo(
            xml.substr(k + 1, fin == std::string_view::npos ? 0 : fin - k - 1));
        if (fin == std::string_view::npos || !std::regex_match(cuerpo, m, valida)) {
            return false;
        }
        // Group 1 is decimal and group 2 hexadecimal. The five names match neither, and need no
        // range check.
        if (m[1].matched || m[2].matched) {
            const unsigned long punto =
                m[1].matched ? std::stoul(m[1].str()) : std::stoul(m[2].str(), nullptr, 16);
            // A reference does not make a forbidden character legal: `&#1;` is as wrong as the raw
            // byte. Tab, line feed and carriage return are the exceptions below 0x20, and
            // surrogates are not characters.
            if ((punto < 0x20 && punto != 9 && punto != 10 && punto != 13) ||
                (punto >= 0xD800 && punto <= 0xDFFF) || punto == 0xFFFE || punto == 0xFFFF ||
                punto > 0x10FFFF) {
                return false;
            }
        }
        k = fin + 1;
        return true;
    };
    if (!empieza("<?xml ")) {
        return "no XML declaration";
    }
    // Steps over the declaration without looking at its contents.
    k = xml.find("?>") + 2;
    std::vector<std::string> abiertos;
    bool raiz = false;
    while (k < xml.size()) {
        // Has to be tested before the plain `<`, which an end tag also starts with.
        if (empieza("</")) {
            k += 2;
            const std::string n = nombre();
            blancos();
            // The empty check goes first because back() on an empty vector is undefined. Comparing
            // with the innermost open tag is what enforces nesting.
            if (abiertos.empty() || abiertos.back() != n || !empieza(">")) {
                return "a stray end tag </" + n + ">";
            }
            abiertos.pop_back();
            ++k;
        } else if (empieza("<")) {
            ++k;
            const std::string n = nombre();
            // Nothing open once a root has been seen means a second root, as in `<a/><b/>`.
            // Comments and CDATA sections are refused too, because `!` cannot start a name here.
            if (n.empty() || (abiertos.empty() && raiz)) {
                return "a tag with no name or a second root";
            }
            raiz = true;
            for (;;) {
                blancos();
                // A tag that closes itself is never pushed, so it expects no end tag.
                if (empieza("/>")) {
                    k += 2;
                    break;
                }
                if (empieza(">")) {
                    ++k;
                    abiertos.push_back(n);
                    break;
                }
                // The order counts: nombre() moves `k` past the attribute's name, and then empieza
                // looks at what follows. At the end of the text the name is empty, so a tag cut
                // short leaves the endless loop here.
                if (nombre().empty() || !empieza("=\"")) {
                    return "an attribute of <" + n + "> not name=\"value\"";
                }
                k += 2;
                while (k < xml.size() && xml[k] != '"') {
                    if (xml[k] == '<') {
                        return "a raw < in an attribute of <" + n + ">";
                    }
                    // Plain characters advance one by one; a valid reference has already moved `k`
                    // past itself.
                    if (xml[k] != '&') {
                        ++k;
                    } else if (!referencia()) {
                        return "a raw & in an attribute of <" + n + ">";
                    }
                }
                // Steps over the closing quote.
                ++k;
            }
        } else if (xml[k] == '&') {
            if (!referencia()) {
                return "a raw & in text";
            }
        } else {
            if (empieza("]]>")) {
                return "]]> in text";
            }
            // Blanks are allowed around the root, such as the line end after the declaration;
            // other text is not.
            if (abiertos.empty() && std::string_view(" \t\r\n").find(xml[k]) == std::string::npos) {
                return "text outside the root";
            }
            ++k;
        }
    }
    // An unclosed tag is reported before a missing root, and the one named is the innermost.
    return !abiertos.empty() ? "<" + abiertos.back() + "> not closed" : raiz ? "" : "no root";
}

// Counts plain text, not parsed elements. That is enough for tags because the writer must escape
// `<` in content, which malFormado checks first.
std::size_t veces(std::string_view texto, std::string_view que) {
    std::size_t n = 0;
    for (auto k = texto.find(que); k != std::string_view::npos; k = texto.find(que, k + 1)) {
        ++n;
    }
    return n;
}

// The value of the attribute `nombre` of the tag that starts `etiqueta`.
std::string atributo(std::string_view etiqueta, const std::string& nombre) {
    // Looks no further than the first `>`, so attributes of inner tags are not found by mistake. A
    // value with a raw `>` would be cut there.
    etiqueta = etiqueta.substr(0, etiqueta.find('>'));
    // The space in front keeps `name` from matching inside `classname`.
    const auto k = etiqueta.find(" " + nombre + "=\"");
    if (k == std::string_view::npos) {
        return "(none)";
    }
    // The 3 is for the space, the equals sign and the opening quote around the name.
    const auto inicio = k + nombre.size() + 3;
    return std::string(etiqueta.substr(inicio, etiqueta.find('"', inicio) - inicio));
}

TEST(ClaseJunit, LasCuentasSonLasDeSusElementos) {
    const std::string x = enJunit(todosLosEstados());
    // Fatal, because the counts below search the text and mean little if it is not well formed.
    ASSERT_EQ(malFormado(x), "") << x;
    // Each suite's counts, then the whole file's.
    std::size_t suites = 0;
    // The space after `<testsuite` leaves out the root, `<testsuites`. Each slice ends at its own
    // end tag, so it holds the tests of one suite.
    for (auto k = x.find("<testsuite "); k != std::string::npos; k = x.find("<testsuite ", k + 1)) {
        const std::string_view s = std::string_view(x).substr(k, x.find("</testsuite>", k) - k);
        SCOPED_TRACE(std::string(s));
        EXPECT_EQ(atributo(s, "tests"), std::to_string(veces(s, "<testcase ")));
        EXPECT_EQ(atributo(s, "failures"), std::to_string(veces(s, "<failure ")));
        EXPECT_EQ(atributo(s, "errors"), std::to_string(veces(s, "<error ")));
        EXPECT_EQ(atributo(s, "skipped"), std::to_string(veces(s, "<skipped ")));
        ++suites;
    }
    // One suite per student and program, 3 × 2, including programs that were never handed in. It
    // also proves that the loop ran.
    EXPECT_EQ(suites, 6U);
    // The root's totals are compared with the elements of the whole file, not with the sums of the
    // suites' attributes.
    const std::string_view raiz = std::string_view(x).substr(x.find("<testsuites "));
    EXPECT_EQ(atributo(raiz, "name"), "comprobar");
    EXPECT_EQ(atributo(raiz, "tests"), std::to_string(veces(x, "<testcase ")));
    EXPECT_EQ(atributo(raiz, "failures"), std::to_string(veces(x, "<failure ")));
    EXPECT_EQ(atributo(raiz, "errors"), std::to_string(veces(x, "<error ")));
}

TEST(ClaseJunit, CadaEstadoSuPrueba) {
    const std::string x = enJunit(todosLosEstados());
    // The testcase each program's state gives, and what it holds.
    const std::vector<std::pair<std::string, std::string>> pruebas = {
        {"classname=\"ana.media\" name=\"dos\"", "<failure message=\"razón de dos\">"},
        {"classname=\"bea.multiplo\" name=\"elige\"", "<skipped message=\"razón de elige\"/>"},
        // A choice that ended badly is a fault though it does not count.
        {"classname=\"bea.multiplo\" name=\"elige_mal\"",
         "<failure message=\"razón de elige_mal\">"},
        {"classname=\"bea.media\" name=\"compilar\"",
         "<error message=\"no compila\">media.c:3:1: error: falta &#39;;&#39;\n</error>"},
        {"classname=\"carlos.multiplo\" name=\"ejecutar\"",
         "<error message=\"no se pudo ejecutar\">"},
        {"classname=\"carlos.media\" name=\"entregar\"", "<failure message=\"no entregado\"/>"},
    };
    for (const auto& [prueba, dentro] : pruebas) {
        // Cuts from the testcase's attributes to its end tag, so a matching failure in another
        // testcase cannot satisfy the check.
        const auto k = x.find(prueba);
        ASSERT_NE(k, std::string::npos) << prueba << "\n" << x;
        const std::string cuerpo = x.substr(k, x.find("</testcase>", k) - k);
        EXPECT_NE(cuerpo.find(dentro), std::string::npos) << cuerpo;
    }
    // A case that passed holds nothing.
    const auto k = x.find("classname=\"ana.multiplo\" name=\"uno\"");
    ASSERT_NE(k, std::string::npos);
    // Takes the last two characters of the tag: it closes itself, so it has no failure, error or
    // skipped inside.
    EXPECT_EQ(x.substr(x.find('>', k) - 1, 2), "/>");
}

TEST(ClaseJunit, TiemposConPuntoYTresDecimales) {
    // Rounded, not cut: 0.1236 gives 0.124 and 0.0004 gives 0.000. Negative times and NaN are
    // written as 0.000, since `nan` would not be a number to a reader.
    const std::vector<std::pair<double, std::string>> tiempos = {
        {0.5, "0.500"},
        {2, "2.000"},
        {0.1236, "0.124"},
        {0.0004, "0.000"},
        {86400.25, "86400.250"},
        {-1, "0.000"},
        {std::numeric_limits<double>::quiet_NaN(), "0.000"},
    };
    for (const auto& [s, texto] : tiempos) {
        Clase c;
        c.programas = {"multiplo"};
        c.alumnos = {{"ana", {comprobada({caso("uno", Veredicto::bien, true, s)})}}};
        const std::string x = enJunit(c);
        EXPECT_NE(x.find("name=\"uno\" time=\"" + texto + "\""), std::string::npos) << s << x;
        EXPECT_NE(x.find("<testsuite name=\"ana/multiplo\""), std::string::npos);
        // With a single case the suite's time must equal that case's.
        EXPECT_EQ(atributo(x.substr(x.find("<testsuite ")), "time"), texto);
    }
}

TEST(ClaseJunit, BienFormadaConTextosHostiles) {
    Clase c = todosLosEstados();
    // The hostile text goes into a program's name, and below into every student's name, report,
    // case name and reason, so it reaches attributes as well as element text.
    c.programas[1] = kHostil;
    for (auto& a : c.alumnos) {
        a.nombre += kHostil;
        for (auto& e : a.entregas) {
            e.informe.append(kHostil).append("\n").append(kHostil);
            for (auto& k : e.casos) {
                k.nombre += kHostil;
                k.razon += kHostil + "\r\n\t";
            }
        }
    }
    const std::string x = enJunit(c);
    EXPECT_EQ(malFormado(x), "") << x;
    EXPECT_EQ(x.find("<script"), std::string::npos);
    // The same 10 as with plain texts: nothing hostile added or hid a testcase.
    EXPECT_EQ(veces(x, "<testcase "), 10U);
    // The checker itself finds what the writer must avoid.
    const std::vector<std::string> rotos = {
        "<a>&</a>",     "<a>]]></a>", "<a>\x01</a>", "<a>\xff</a>",
        "<a b=\"<\"/>", "<a><b></a>", "<a>&#1;</a>", "<a/><b/>",
    };
    for (const auto& roto : rotos) {
        // Without this, a malFormado that always answered "" would let the test above pass. Each
        // text breaks one rule.
        EXPECT_NE(malFormado("<?xml version=\"1.0\"?>" + roto), "") << roto;
    }
}

// ---- HTML

TEST(ClaseHtml, EscapaTodoYNoCargaNada) {
    // Each hostile value tries a different way out: a tag in a heading, the end of a `pre` in a
    // report, and a quote that closes an attribute in a file's name.
    Clase c = todosLosEstados();
    c.carpeta = kHostil;
    c.cabecera = kHostil;
    c.programas[0] = "<img onerror=alert(1)>";
    c.alumnos[0].nombre = kHostil;
    c.alumnos[1].entregas[1].informe = "</pre><script>alert(2)</script>";
    c.alumnos[2].entregas[0].archivo = "\"><a onclick='alert(3)'>";
    const std::string h = enHtml(c);
    // rfind with position 0 can match just at the start, so this asks whether the page begins so.
    EXPECT_EQ(h.rfind("<!DOCTYPE html>\n<html lang=\"es\">", 0), 0U);
    EXPECT_NE(h.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(h.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'"),
              std::string::npos);
    EXPECT_TRUE(cimientos::esUtf8(h));
    // Text that already looks escaped is escaped again: `&amp;` becomes `&amp;amp;`, so the page
    // shows what the name really holds.
    EXPECT_NE(h.find("<title>Clase: &lt;script&gt;alert(1)&lt;/script&gt;]]&gt;&amp;amp;"),
              std::string::npos);
    // Searched in the whole page, its style included, so a harmless `url(` or web address added to
    // the template would also fail. The two control bytes must be gone and not just escaped.
    for (const std::string_view prohibido : {"<script", "<img", "http:", "https:", "src=", "<link",
                                             "@import", "url(", "<a onclick", "\x01", "\x1b"}) {
        EXPECT_EQ(h.find(prohibido), std::string::npos) << prohibido;
    }
    // Every link goes to an anchor of the page, named by numbers only.
    const std::regex enlace("href=\"#([^\"]*)\"");
    std::size_t enlaces = 0;
    // The iterator keeps references to both the text and the expression, so both are named
    // variables that outlive it.
    for (auto i = std::sregex_iterator(h.begin(), h.end(), enlace); i != std::sregex_iterator();
         ++i) {
        const std::string id = (*i)[1];
        EXPECT_TRUE(std::regex_match(id, std::regex("a[0-9]+(-p[0-9]+)?"))) << id;
        // Exactly one: none would be a dead link, and two would make its target ambiguous.
        EXPECT_EQ(veces(h, "id=\"" + id + "\""), 1U) << id;
        ++enlaces;
    }
    // Per student, one link to their own section and one for each of the 2 programs: 9 in all. It
    // also fails if the expression matched nothing.
    EXPECT_EQ(enlaces, 3U * (1 + 2));
}

TEST(ClaseHtml, CadaCeldaConSuClaseSuTextoYSuDetalle) {
    // The hue is 120 times the share passed: 2/2 gives 120, 1/2 gives 60 and 0/1 gives 0. Entries
    // without a tally have a class but no colour of their own, so the style has to supply it. The
    // row `pasan` counts whole programs passed: just ana's `multiplo`, 1 of 3.
    const std::string h = enHtml(todosLosEstados());
    // Each cell is one literal, cut where the line ends.
    // NOLINTBEGIN(bugprone-suspicious-missing-comma)
    const std::vector<std::string> celdas = {
        "<td class=\"paso\" style=\"background: hsl(120, 70%, 78%)\"><a "
        "href=\"#a0-p0\">2/2</a></td>",
        "<td class=\"falla\" style=\"background: hsl(60, 70%, 78%)\"><a "
        "href=\"#a0-p1\">1/2</a></td>",
        "<td class=\"error\" style=\"background: hsl(0, 70%, 78%)\"><a href=\"#a1-p0\">0/1 "
        "ERROR</a></td>",
        "<td class=\"no-compila\"><a href=\"#a1-p1\">no compila</a></td>",
        "<td class=\"error\"><a href=\"#a2-p0\">ERROR</a></td>",
        "<td class=\"no-entregado\"><a href=\"#a2-p1\">no entregado</a></td>",
        "<th>pasan</th><td>1 de 3</td><td>0 de 3</td><td></td>",
        "<table id=\"clase\">",
        "<pre class=\"cabecera\">Cada caso se ejecuta aislado.\n</pre>",
        std::string("<details>\n<summary>media <span class=\"no-compila\">no compila</span> nota 0"
                    "</summary>\n<div id=\"a1-p1\">\n<pre>media.c:3:1: error: falta "
                    "&#39;;&#39;\n</pre>\n</div>\n</details>"),
    };
    // NOLINTEND(bugprone-suspicious-missing-comma)
    for (const auto& esperada : celdas) {
        EXPECT_NE(h.find(esperada), std::string::npos) << esperada;
    }
    // Each colour the cells use is in the style.
    for (const std::string_view clase : {"paso", "falla", "error", "no-compila", "no-entregado"}) {
        // A class missing from the style would leave its cells without colour and break nothing
        // else, so it is checked apart.
        EXPECT_NE(h.find(std::string(".").append(clase).append(" { background:")),
                  std::string::npos)
            << clase;
    }
}

// A cell's colour goes from red to green with how much passed: 15 of 16 is not 0 of 16.
TEST(ClaseHtml, ElColorDiceCuantoPaso) {
    // 120 × 15 / 16 is 112.5, rounded to 113, while 0 of 16 gives 0. Both students fail, so the
    // class of the cell alone would not tell them apart.
    std::vector<CasoDeClase> quince(15, caso("uno", Veredicto::bien, true));
    quince.push_back(caso("dos", Veredicto::mal, true));
    Clase c;
    c.programas = {"multiplo"};
    c.alumnos = {
        {"ana", {comprobada(quince)}},
        {"beto", {comprobada(std::vector<CasoDeClase>(16, caso("dos", Veredicto::mal, true)))}}};
    const std::string h = enHtml(c);
    EXPECT_NE(h.find("style=\"background: hsl(113, 70%, 78%)\"><a href=\"#a0-p0\">15/16"),
              std::string::npos);
    EXPECT_NE(h.find("style=\"background: hsl(0, 70%, 78%)\"><a href=\"#a1-p0\">0/16"),
              std::string::npos);
}

// A student's own page: their row and report, no other student's name, no copies named.
TEST(ClaseHtml, LaPaginaDeUnAlumnoEsSoloSuya) {
    Clase c = todosLosEstados();
    c.parecidosBuscados = true;
    // Program 0, students 0 and 1, 100 per cent: the class page further down spells it out as
    // `multiplo: ana y bea, 100 % igual`.
    c.parecidos = {{0, 0, 1, 100}};
    const auto informes = informesDeAlumnos(c);
    ASSERT_EQ(informes.size(), 3U);
    // Pages come in the order of the students, which the indexes below rely on.
    EXPECT_EQ(informes[1].first, "bea.html");
    const std::string& bea = informes[1].second;
    EXPECT_NE(bea.find("<h1>Informe: bea</h1>"), std::string::npos);
    EXPECT_NE(bea.find("media.c:3:1: error"), std::string::npos);
    for (const std::string otro : {"ana", "carlos", "parecid"}) {
        // A search for bare substrings: a word in the page's fixed text that held `ana` would fail
        // here too.
        EXPECT_EQ(bea.find(otro), std::string::npos) << otro;
    }
    // The class's page does name the pair, which shows that the data was there and was left out of
    // bea's page on purpose.
    EXPECT_NE(enHtml(c).find("multiplo: ana y bea, 100 % igual"), std::string::npos);
    c.alumnos[0].nombre = "a/b";
    c.alumnos[1].nombre = "A/B";
    c.alumnos[1].identificador = "77";
    c.alumnos[2].nombre = "..";
    EXPECT_EQ(informesDeAlumnos(c)[0].first, "a_b.html");
    // With an identifier, it and a fixed suffix join the file's name, which keeps this page apart
    // from the first: `a/b` and `A/B` alone would differ just in case.
    EXPECT_EQ(informesDeAlumnos(c)[1].first, "A_B_77_assignsubmission_file_informe.html");
    EXPECT_EQ(informesDeAlumnos(c)[2].first, "_.html");
    // Windows' devices, whatever their case and extension: a page named so would be no file.
    const struct {
        const char* nombre;
        const char* identificador;
        const char* pagina;
    } dispositivos[] = {{"CON", "", "_CON.html"},
                        {"aux.txt", "", "_aux.txt.html"},
                        {"Nul", "12", "_Nul_12_assignsubmission_file_informe.html"}};
    // Uses the three students already there. The identifier is assigned even when empty, or the
    // `77` set above would stay in the second page's name.
    for (std::size_t k = 0; k < std::size(dispositivos); ++k) {
        c.alumnos[k].nombre = dispositivos[k].nombre;
        c.alumnos[k].identificador = dispositivos[k].identificador;
    }
    const auto paginas = informesDeAlumnos(c);
    for (std::size_t k = 0; k < std::size(dispositivos); ++k) {
        EXPECT_EQ(paginas[k].first, dispositivos[k].pagina);
    }
}

}  // namespace
}  // namespace comprobar
