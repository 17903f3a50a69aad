// What the class mode and the comprobar it starts say to each other, written and read back: a
// request with every field and bytes a path or a password may hold, an answer with each
// verdict, and what the readers refuse.
#include "clase/protocolo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace comprobar {
namespace {

using std::chrono::milliseconds;

Peticion completa() {
    Peticion p;
    p.casos = "/usr/share/consolas-es/casos con blancos";
    p.programa = "login";
    // A script's path with bytes that are not UTF-8, and arguments that look like the
    // request's own words.
    p.orden = {"/usr/bin/python3", "/clase/jos\xe9/login.py", "--", "casos=otra", ""};
    p.tiempo = milliseconds{2500};
    p.memoria = 512;
    p.sistema = Sistema::windows;
    p.enLenguaje = Lenguaje::otro;
    p.estricto = true;
    p.sin = {"enteros", "a=b"};
    p.usuario = "ana";
    p.clave = "=cl ave\n\"";
    p.todo = true;
    // A stretch of the table, with what was spent before it and where its cut is written.
    p.desde = 4;
    p.hasta = 9;
    p.gastado = milliseconds{2750};
    p.corte = "/clase/corte/hasta";
    return p;
}

// enArgumentos gives the words that follow the program's name, while leerPeticion expects the name
// first, as in argv. The list is taken by value, so the insertion leaves the caller's own list as
// it was.
std::vector<std::string> conNombre(std::vector<std::string> args) {
    args.insert(args.begin(), "comprobar");
    return args;
}

TEST(Peticion, IdaYVuelta) {
    // Fields not set here keep their defaults, so the comparison below also checks that reading an
    // almost bare request leaves those defaults in place.
    Peticion minima;
    minima.casos = "casos";
    minima.programa = "hola";
    minima.orden = {"./a.out"};
    minima.tiempo = milliseconds{1};
    for (const Peticion& p : {completa(), minima}) {
        const auto leida = leerPeticion(conNombre(enArgumentos(p)));
        // This has to stop the test on failure, since the next line dereferences the optional.
        ASSERT_TRUE(leida.has_value());
        EXPECT_EQ(*leida, p);
    }
    // The request's first word marks it as coming from the class mode. A user's command starts
    // with something else, as in the "multiplo" case below.
    EXPECT_EQ(enArgumentos(minima).front(), kParaLaClase);
}

// Each case but the first two takes the good request and spoils one thing, so a refusal can be put
// down to that one change.
TEST(Peticion, LoQueNoEsUnaSeRechaza) {
    const auto bien = enArgumentos(completa());
    // Removes the first word equal to palabra, which must be there: erasing at end() is undefined.
    // For "--" that leaves the command's own "--" argument in the list, so the reader cannot be
    // helped by a later match.
    const auto sin = [&](std::string_view palabra) {
        auto r = bien;
        r.erase(std::find(r.begin(), r.end(), palabra));
        return r;
    };
    // Puts otra in the place of the first word equal to palabra and keeps the order of the rest.
    // The word must exist here too, because the result of find is written through unchecked.
    const auto cambiada = [&](std::string_view palabra, std::string otra) {
        auto r = bien;
        *std::find(r.begin(), r.end(), palabra) = std::move(otra);
        return r;
    };
    // The first text of each pair is just the label shown when a refusal fails to happen.
    const std::vector<std::pair<std::string, std::vector<std::string>>> casos = {
        {"nothing", {}},
        {"a user's command", {"multiplo", "./a.out"}},
        {"no executable", std::vector<std::string>(bien.begin(), bien.begin() + 8)},
        {"no end of fields", sin("--")},
        {"no time", sin("tiempo=2500")},
        {"no system", sin("sistema=windows")},
        {"a user without a password", sin("clave==cl ave\n\"")},
        {"a time that is not a number", cambiada("tiempo=2500", "tiempo=2,5")},
        {"a negative memory", cambiada("memoria=512", "memoria=-1")},
        {"another system", cambiada("sistema=windows", "sistema=mac")},
        {"another language", cambiada("lenguaje=otro", "lenguaje=python")},
        {"an unknown field", cambiada("estricto=si", "rapido=si")},
        {"a word without a value", cambiada("estricto=si", "estricto")},
    };
    for (const auto& [que, args] : casos) {
        EXPECT_FALSE(leerPeticion(conNombre(args)).has_value()) << que;
    }
}

// A case of the answer; a counted one that failed says how, another by default.
CasoDeClase caso(std::string nombre, Veredicto v, bool contado, bool mal = false,
                 Diferencia d = Diferencia::distinta) {
    return {std::move(nombre),
            v,
            "razón: «" + std::to_string(static_cast<int>(v)) + "»",
            contado,
            mal,
            0.25,
            contado && v == Veredicto::mal ? d : Diferencia::ninguna};
}

Respuesta cadaVeredicto() {
    return {{caso("uno", Veredicto::bien, true), caso("dos", Veredicto::mal, true, true),
             caso("forma", Veredicto::mal, true, false, Diferencia::forma),
             caso("tarde", Veredicto::mal, true, false, Diferencia::tarde),
             caso("elige", Veredicto::eleccion, false), caso("elige_mal", Veredicto::mal, false),
             caso("de_c", Veredicto::deC, false, true), caso("aparte", Veredicto::aparte, false),
             caso("ñandú \"<>\"", Veredicto::bien, true)}};
}

TEST(Respuesta, IdaYVuelta) {
    for (const Respuesta& r : {cadaVeredicto(), Respuesta{}}) {
        for (const int estado : {0, 1}) {
            const auto leida = leerRespuesta(estado, enTexto(r));
            ASSERT_TRUE(leida.has_value()) << enTexto(r);
            EXPECT_EQ(*leida, r);
        }
    }
    const Respuesta r = cadaVeredicto();
    EXPECT_EQ(r.contados(), 5U);
    EXPECT_EQ(r.bien(), 2U);
    // A name from a table need not be UTF-8: it comes back with its stray byte replaced.
    Respuesta rara{{caso("jos\xe9", Veredicto::bien, true)}};
    const auto leida = leerRespuesta(0, enTexto(rara));
    ASSERT_TRUE(leida.has_value());
    EXPECT_EQ(leida->casos[0].nombre, "jos\xEF\xBF\xBD");
}

// A crash counts wherever it happens, in a case set apart too.
TEST(Respuesta, TerminoMalEnCualquierCaso) {
    struct Caso {
        Veredicto veredicto;
        bool contado, mal, terminoMal;
    };
    const Caso tabla[] = {
        {Veredicto::mal, true, true, true},     {Veredicto::mal, false, true, true},
        {Veredicto::mal, true, false, false},   {Veredicto::deC, false, true, true},
        {Veredicto::aparte, false, true, true}, {Veredicto::eleccion, false, false, false},
    };
    for (const auto& c : tabla) {
        // The answer holds a single case, so terminoMal can depend on nothing but this row. The
        // third row shows that a wrong answer without a crash gives false.
        const Respuesta r{{caso("uno", c.veredicto, c.contado, c.mal)}};
        EXPECT_EQ(r.terminoMal(), c.terminoMal) << nombreDeVeredicto(c.veredicto) << " " << c.mal;
    }
}

std::string reemplazado(std::string texto, std::string_view de, std::string_view a) {
    const auto i = texto.find(de);
    EXPECT_NE(i, std::string::npos) << de;
    return i == std::string::npos ? texto : texto.replace(i, de.size(), a);
}

TEST(Respuesta, LoQueNoEsUnaSeRechaza) {
    const std::string bien = enTexto(Respuesta{{caso("uno", Veredicto::bien, true)}});
    const auto con = [&](std::string_view de, std::string_view a) {
        std::string r = bien;
        const auto i = r.find(de);
        EXPECT_NE(i, std::string::npos) << de;
        return i == std::string::npos ? r : r.replace(i, de.size(), a);
    };
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"empty", ""},
        {"a report line", "[bien] uno"},
        {"cut short", bien.substr(0, bien.size() - 1)},
        {"something after it", bien + "x"},
        {"another format", con("comprobar-respuesta", "comprobar-clase")},
        {"another version", con("\"version\":2", "\"version\":1")},
        {"a version too big for any integer", con("\"version\":2", "\"version\":1e33")},
        {"an unknown kind", con("\"diferencia\":\"ninguna\"", "\"diferencia\":\"casi\"")},
        {"a pass said to differ", con("\"diferencia\":\"ninguna\"", "\"diferencia\":\"forma\"")},
        {"no kind", con("\"diferencia\":\"ninguna\",", "")},
        {"a counted failure that says no kind",
         reemplazado(enTexto(Respuesta{{caso("uno", Veredicto::mal, true)}}), "distinta",
                     "ninguna")},
        {"a choice said to differ",
         reemplazado(enTexto(Respuesta{{caso("uno", Veredicto::mal, false)}}), "ninguna", "tarde")},
        {"an unknown verdict", con("\"veredicto\":\"bien\"", "\"veredicto\":\"regular\"")},
        {"a count that is not the cases'", con("\"bien\":1", "\"bien\":2")},
        {"a negative count", con("\"cuentan\":1", "\"cuentan\":-1")},
        {"a pass that does not count", con("\"cuenta\":true", "\"cuenta\":false")},
        {"a negative time", con("\"segundos\":0.25", "\"segundos\":-1")},
        {"a time that is not a number", con("\"segundos\":0.25", "\"segundos\":null")},
        {"a field missing", con("\"termino_mal\":false,", "")},
        {"a field of another type", con("\"razon\":", "\"razon\":1,\"x\":")},
    };
    for (const auto& [que, texto] : casos) {
        EXPECT_FALSE(leerRespuesta(0, texto).has_value()) << que << ": " << texto;
    }
    // A comprobar that could not check the program ends with 2, whatever it wrote.
    EXPECT_FALSE(leerRespuesta(2, bien).has_value());
    EXPECT_FALSE(leerRespuesta(-1, bien).has_value());
}

}  // namespace
}  // namespace comprobar
