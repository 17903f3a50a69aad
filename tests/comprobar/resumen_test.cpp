// The class at a glance: how each program's marks spread and which cases fail most, at the
// terminal and on the class page, from classes made here.
#include "clase/resumen.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace comprobar {
namespace {

CasoDeClase caso(std::string nombre, bool bien, const std::string& razon = "la salida es distinta",
                 bool contado = true, bool terminoMal = false) {
    CasoDeClase c;
    c.razon = nombre + ": " + (bien ? "igual" : razon);
    c.nombre = std::move(nombre);
    c.veredicto = bien ? Veredicto::bien : contado ? Veredicto::mal : Veredicto::eleccion;
    c.contado = contado;
    c.terminoMal = terminoMal;
    return c;
}

Entrega comprobada(std::vector<CasoDeClase> casos) {
    Entrega e;
    e.estado = Entrega::Estado::comprobada;
    for (const auto& c : casos) {
        e.contados += c.contado ? 1U : 0U;
        e.bien += c.contado && c.veredicto == Veredicto::bien ? 1U : 0U;
        e.terminoMal = e.terminoMal || c.terminoMal;
    }
    e.casos = std::move(casos);
    return e;
}

Entrega en(Entrega::Estado estado) {
    Entrega e;
    e.estado = estado;
    return e;
}

// Five students on media (four cases) and one of them on hola: what each did is in its cases.
Clase unaClase() {
    Clase c;
    c.carpeta = "clase";
    c.programas = {"media", "hola"};
    const auto media = [](bool a, bool b, bool d,
                          const std::string& razonDeB = "la salida es distinta") {
        return comprobada({caso("positivos", a), caso("negativos", b, razonDeB),
                           caso("vacia", true), caso("ceros", d)});
    };
    const auto elige = [](bool terminoMal) {
        return caso("sin_numero", !terminoMal, "terminó por la señal SIGFPE (8)", false,
                    terminoMal);
    };
    auto conEleccion = media(true, false, true, "no termina");
    conEleccion.casos.push_back(elige(true));
    c.alumnos = {
        {"ana", {media(true, true, true), comprobada({caso("saludo", true)})}},
        {"beto", {media(true, false, false), Entrega{}}},
        {"carla", {conEleccion, Entrega{}}},
        {"dani", {media(false, false, true), Entrega{}}},
        {"eva", {en(Entrega::Estado::noCompila), Entrega{}}},
        {"fran", {Entrega{}, Entrega{}}},
    };
    return c;
}

TEST(Resumen, TramosDeLasNotas) {
    // A mark goes to the band it is in, the best one to the last; 0 for what did not compile,
    // and what was not handed in to no band.
    const auto r = resumenes(unaClase());
    ASSERT_EQ(r.size(), 2U);
    // media: ana 10, beto 5, carla 10 × 3 / 4 less 2 for the one choice that ended badly = 5.5,
    // dani 5, eva 0; fran none.
    EXPECT_EQ(r[0].tramos, (std::array<std::size_t, kTramos>{1, 0, 3, 0, 1}));
    EXPECT_EQ(r[0].sinEntregar, 1U);
    EXPECT_EQ(r[1].tramos, (std::array<std::size_t, kTramos>{0, 0, 0, 0, 1}));
    EXPECT_EQ(r[1].sinEntregar, 5U);
    Clase sobre4 = unaClase();
    sobre4.sobre = 4;
    EXPECT_EQ(resumenes(sobre4)[0].tramos, r[0].tramos);
    EXPECT_EQ(nombreDeTramo(0, 10), "0–2");
    EXPECT_EQ(nombreDeTramo(4, 10), "8–10");
    EXPECT_EQ(nombreDeTramo(1, 4), "0.8–1.6");
}

TEST(Resumen, LosCasosQueMasFallan) {
    const auto r = resumenes(unaClase());
    struct Esperado {
        std::string caso;
        std::size_t veces, de;
        std::string razon;
        std::string_view antes;
    };
    // negativos: three of four, two of them for the same reason; a choice that ended badly
    // counts; ceros and positivos once each, the table's order between them; vacia never.
    const Esperado kEsperados[] = {
        {"negativos", 3, 4, "la salida es distinta", "sobre todo: "},
        {"positivos", 1, 4, "la salida es distinta", ""},
        {"ceros", 1, 4, "la salida es distinta", ""},
    };
    ASSERT_EQ(r[0].fallados.size(), std::size(kEsperados));
    for (std::size_t i = 0; i < std::size(kEsperados); ++i) {
        const auto& f = r[0].fallados[i];
        EXPECT_EQ(f.caso, kEsperados[i].caso) << i;
        EXPECT_EQ(f.veces, kEsperados[i].veces) << i;
        EXPECT_EQ(f.de, kEsperados[i].de) << i;
        EXPECT_EQ(f.razon, kEsperados[i].razon) << i;
        EXPECT_EQ(entreOtras(f), kEsperados[i].antes) << i;
    }
    EXPECT_TRUE(r[1].fallados.empty());
    // One kMasFallados short of the cases that failed: sin_numero, once, is left out.
    Clase mas = unaClase();
    mas.alumnos[0].entregas[0].casos[2] = caso("vacia", false, "no termina");
    mas.alumnos[1].entregas[0].casos[2] = caso("vacia", false, "la salida es distinta");
    const auto f = resumenes(mas)[0].fallados;
    ASSERT_EQ(f.size(), kMasFallados);
    EXPECT_EQ(f[1].caso, "vacia");
    EXPECT_EQ(f[1].razon, "no termina");
    EXPECT_EQ(entreOtras(f[1]), "entre otras: ");
}

TEST(Resumen, EnLaTerminal) {
    Clase c = unaClase();
    c.alumnos[2].entregas[0].casos[1].razon =
        "negativos: terminó por la señal SIGSEGV (11): usó memoria que no es suya, quizá un "
        "puntero sin valor o un índice fuera de su arreglo";
    c.alumnos[3].entregas[0].casos[1].razon = c.alumnos[2].entregas[0].casos[1].razon;
    EXPECT_EQ(resumenDeClase(c),
              "Por programa, cuántas notas hay en cada tramo y los casos que más fallan:\n"
              "  media: 0–2: 1 · 2–4: 0 · 4–6: 3 · 6–8: 0 · 8–10: 1; 1 no lo entregó\n"
              "    negativos: mal en 3 de 4 (sobre todo: terminó por la señal SIGSEGV (11): usó\n"
              "      memoria que no …)\n"
              "    positivos: mal en 1 de 4 (la salida es distinta)\n"
              "    ceros: mal en 1 de 4 (la salida es distinta)\n"
              "  hola: 0–2: 0 · 2–4: 0 · 4–6: 0 · 6–8: 0 · 8–10: 1; 5 no lo entregaron\n");
}

TEST(Resumen, EnLaPaginaDeLaClase) {
    Clase c = unaClase();
    c.alumnos[4].notas = {"main.c: no sé de qué programa es"};
    c.contados = {{5, 4, 4}, {1, 1, 1}};
    c.hayC = c.hayOtro = true;
    const std::string h = enHtml(c);
    // The students' notes, together, each linked to the student's part; the rows «cuentan».
    constexpr std::string_view kNotas =
        "<h2>Observaciones</h2>\n<ul class=\"notas\">\n<li><a href=\"#a4\">eva</a>: main.c: no sé "
        "de qué programa es</li>";
    constexpr std::string_view kCuentan =
        "<tr class=\"cuentan\"><th>cuentan C</th><td>5</td><td>1</td><td></td></tr>\n"
        "<tr class=\"cuentan\"><th>cuentan otros</th><td>4</td><td>1</td><td></td></tr>";
    // A bar per band and program, as high as its count against the highest.
    std::size_t svgs = 0;
    for (auto i = h.find("<svg class=\"reparto\""); i != std::string::npos;
         i = h.find("<svg class=\"reparto\"", i + 1)) {
        ++svgs;
    }
    EXPECT_EQ(svgs, 2U);
    for (const std::string_view barra : std::initializer_list<std::string_view>{
             "<rect x=\"10\" y=\"87\" width=\"40\" height=\"33\" fill=\"#d64541\"/>",
             "<rect x=\"60\" y=\"120\" width=\"40\" height=\"0\" fill=\"#e8833a\"/>",
             "<rect x=\"110\" y=\"20\" width=\"40\" height=\"100\" fill=\"#e9c46a\"/>",
             "<rect x=\"160\" y=\"120\" width=\"40\" height=\"0\" fill=\"#8cc152\"/>",
             "<rect x=\"210\" y=\"87\" width=\"40\" height=\"33\" fill=\"#3a9d5d\"/>",
             "<title>media: 0–2: 1, 2–4: 0, 4–6: 3, 6–8: 0, 8–10: 1.</title>",
             "<figcaption>media: notas de 5 entregas (1 no lo entregó)</figcaption>",
             "<li><b>negativos</b>: mal en 3 de 4 (sobre todo: la salida es distinta)</li>", kNotas,
             kCuentan}) {
        EXPECT_NE(h.find(barra), std::string::npos) << barra;
    }
    EXPECT_EQ(h.find("cuentan C++"), std::string::npos);
    // The student's own page: the counts that judge them, nothing of the class as a whole.
    const std::string suya = enHtmlDeAlumno(c, 4);
    EXPECT_NE(suya.find("<tr class=\"cuentan\"><th>cuentan C</th>"), std::string::npos);
    for (const std::string_view ajeno : {"<svg", "id=\"resumen\"", "negativos", "Observaciones"}) {
        EXPECT_EQ(suya.find(ajeno), std::string::npos) << ajeno;
    }
    // Where the counts do not differ, no such rows, and no notes, no section.
    const std::string igual = enHtml(unaClase());
    EXPECT_EQ(igual.find("cuentan"), std::string::npos);
    EXPECT_EQ(igual.find("Observaciones"), std::string::npos);
}

}  // namespace
}  // namespace comprobar
