// What bounds a program's time without touching a right one: the output past which a case can
// no longer pass, and the budget its failing cases spend.
#include "juicio/presupuesto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "casos/reglas.h"
#include "juicio/juicio.h"

namespace comprobar {
namespace {

using std::chrono::milliseconds;

struct Limite {
    const char* nombre;
    Caso caso;
    bool exacto;
    std::vector<std::string> buenas;  // outputs the case accepts
    std::size_t bytes, lineas;        // its bound, margins included
};

Caso caso(std::string salida, std::optional<std::string> oculta = {},
          std::optional<Forma> forma = {}) {
    Caso c;
    c.nombre = "uno";
    c.entrada = "u\nc\n";
    c.salida = std::move(salida);
    c.oculta = std::move(oculta);
    c.forma = std::move(forma);
    return c;
}

// Every output a case accepts is within its bound, however long a mask or the program's own line
// makes it; a byte or a line end past the bound is past it.
TEST(Reglas, LaSalidaQueYaNoPuedeSerLaEsperada) {
    const Forma forma{"> ", {"vio", "lobo"}, "\n"};
    const std::string mascara = "U: C: " + std::string(200000, '*') + "\nbien\n";
    const std::string propia = "> " + std::string(200000, 'a') + " vio un lobo\n";
    const Limite kCasos[] = {
        {"llana", caso("> 16\n"), false, {"> 16\n"}, 5 + kBytesDeMas, 1 + kLineasDeMas},
        {"oculta",
         caso("U: C: \nbien\n", "C: "),
         false,
         {"U: C: \nbien\n", "U: C: \n\nbien\n", mascara},
         SIZE_MAX,
         3 + kLineasDeMas},
        {"forma",
         caso("> el lobo vio a otro lobo\n", {}, forma),
         false,
         {"> el lobo vio a otro lobo\n", propia},
         SIZE_MAX,
         1 + kLineasDeMas},
        {"forma_exacta",
         caso("> vio lobo\n\n\n", {}, forma),
         true,
         {"> vio lobo\n\n\n"},
         13 + kBytesDeMas,
         3 + kLineasDeMas},
    };
    for (const auto& c : kCasos) {
        const Esperado e = esperado(c.caso, {}, Sistema::linux);
        const SalidaPosible posible = salidaPosible(e, c.exacto);
        EXPECT_EQ(posible.bytes, c.bytes) << c.nombre;
        EXPECT_EQ(posible.lineas, c.lineas) << c.nombre;
        for (const auto& buena : c.buenas) {
            Resultado r;
            r.salida = buena;
            r.pausasCiertas = false;
            ASSERT_TRUE(juzgar(e, 0, r, c.exacto).paso()) << c.nombre << ": " << buena.size();
            const auto fines =
                static_cast<std::size_t>(std::count(buena.begin(), buena.end(), '\n'));
            EXPECT_FALSE(posible.sobrepasada(buena.size(), fines)) << c.nombre;
        }
        EXPECT_FALSE(posible.sobrepasada(c.bytes, c.lineas)) << c.nombre;
        EXPECT_TRUE(posible.sobrepasada(0, c.lineas + 1)) << c.nombre;
        if (c.bytes != SIZE_MAX) {
            EXPECT_TRUE(posible.sobrepasada(c.bytes + 1, 0)) << c.nombre;
        }
    }
    // Unbounded, as a recording has it.
    EXPECT_FALSE(SalidaPosible{}.sobrepasada(SIZE_MAX, SIZE_MAX));
}

// Only a failing case's time is charged, up to three cases' limits; what is not run then is a
// fail where it counts, and set apart where it was.
TEST(Presupuesto, LoQueGastanLosCasosQueFallan) {
    EXPECT_EQ(presupuestoPara(milliseconds{5000}), milliseconds{15000});
    Presupuesto p(milliseconds{1000});
    for (const Veredicto v :
         {Veredicto::bien, Veredicto::eleccion, Veredicto::deC, Veredicto::aparte}) {
        p.cargar(v, std::chrono::hours{1});
    }
    EXPECT_FALSE(p.agotado());
    p.cargar(Veredicto::mal, milliseconds{2999});
    EXPECT_FALSE(p.agotado());
    p.cargar(Veredicto::mal, milliseconds{1});
    EXPECT_TRUE(p.agotado());

    Caso c = caso("x\n");
    c.nombre = "dos\x1b";
    Recuento r;
    const Anotacion mal = sinCorrer(c, Peso::contado, milliseconds{2500}, r);
    EXPECT_EQ(mal.linea(), "[MAL] dos\\x1B: no se corrió: el programa ya gastó 7,5 s");
    EXPECT_EQ(sinCorrer(c, Peso::deC, milliseconds{5000}, r).linea(),
              "[de C] dos\\x1B: no se corrió: el programa ya gastó 15 s; no cuenta");
    EXPECT_EQ(sinCorrer(c, Peso::apartado, milliseconds{5000}, r).veredicto, Veredicto::aparte);
    EXPECT_EQ(sinCorrer(c, Peso::eleccion, milliseconds{5000}, r).veredicto, Veredicto::eleccion);
    EXPECT_EQ(r.contados, 1u);
    EXPECT_EQ(r.bien, 0u);
    EXPECT_EQ(r.fallos(), 1u);
    EXPECT_EQ(r.deC + r.apartados + r.elecciones, 3u);
    EXPECT_EQ(presupuestoEnPalabras(milliseconds{2000}),
              "Los casos que un programa no pasa pueden gastarle 6 s en total: pasados, los que "
              "le quedan no se corren y, si cuentan, fallan.");
}

}  // namespace
}  // namespace comprobar
