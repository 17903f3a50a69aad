// The typing, over a real shell at comprobar's terminal: each line typed once the program
// waits, what it showed by each wait, the end of input, the time limit.
#include "corrida/tecleo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace comprobar {
namespace {

using std::chrono::milliseconds;

struct Tecleo {
    const char* guion;                // run by sh -c
    std::vector<std::string> lineas;  // typed
    std::string salida;               // all it showed
    std::vector<std::size_t> pausas;
    Resultado::Fin fin;
    unsigned long codigo;
};

TEST(Tecleo, CadaLineaEnSuPausa) {
    const Tecleo kCasos[] = {
        // A prompt before each read: each wait comes after it.
        {"printf '> '; read a; printf '%s\\n> ' \"$a\"; read b; echo \"$b.\"",
         {"uno\n", "dos\n"},
         "> uno\n> dos.\n",
         {2, 8},
         Resultado::Fin::normal,
         0},
        // The end of input once the lines are done, as often as it reads again.
        {"while read a; do echo \"[$a]\"; done; read b; exit 4",
         {"x\n"},
         "[x]\n",
         {0, 4, 4},
         Resultado::Fin::normal,
         4},
        // Nothing typed to a program that reads nothing.
        {"echo hola", {}, "hola\n", {}, Resultado::Fin::normal, 0},
        // Past the limit it is stopped, with what it showed.
        {"echo antes; exec sleep 30", {}, "antes\n", {}, Resultado::Fin::tiempo, 0},
    };
    for (const auto& c : kCasos) {
        Orden orden;
        orden.argumentos = {"/bin/sh", "-c", c.guion};
        orden.carpeta = testing::TempDir();
        std::string problema;
        const auto r = ejecutar(orden, c.lineas, milliseconds{2000}, {}, problema);
        ASSERT_TRUE(r) << problema;
        EXPECT_EQ(r->salida, c.salida) << c.guion;
        EXPECT_EQ(r->pausas, c.pausas) << c.guion;
        EXPECT_EQ(r->fin, c.fin) << c.guion;
        if (c.fin == Resultado::Fin::normal) {
            EXPECT_EQ(r->codigo, c.codigo) << c.guion;
        }
        EXPECT_TRUE(r->pausasCiertas);
    }
}

// Past what could still match, once its input has ended, a run is stopped at once, by bytes
// or by line ends; before its input ends, or with no bound, it goes on to its limit.
TEST(Tecleo, LaSalidaDeMasTrasElFin) {
    struct Fila {
        const char* guion;
        SalidaPosible posible;
        Resultado::Fin fin;
    };
    const Fila kCasos[] = {
        {"read a; read b; while :; do echo \"$a\"; done",
         {100, SIZE_MAX},
         Resultado::Fin::salidaTrasElFin},
        {"read a; read b; while :; do printf '\\n'; done",
         {SIZE_MAX, 50},
         Resultado::Fin::salidaTrasElFin},
        // It never reads again, so its input never ends.
        {"read a; while :; do echo \"$a\"; done", {100, 50}, Resultado::Fin::tiempo},
        {"read a; read b; while :; do echo \"$a\"; done", {}, Resultado::Fin::tiempo},
    };
    for (const auto& c : kCasos) {
        Orden orden;
        orden.argumentos = {"/bin/sh", "-c", c.guion};
        orden.carpeta = testing::TempDir();
        std::string problema;
        const auto inicio = std::chrono::steady_clock::now();
        const auto r = ejecutar(orden, {"x\n"}, milliseconds{1500}, c.posible, problema);
        const auto tardo = std::chrono::steady_clock::now() - inicio;
        ASSERT_TRUE(r) << problema;
        EXPECT_EQ(r->fin, c.fin) << c.guion;
        if (c.fin == Resultado::Fin::salidaTrasElFin) {
            const auto fines =
                static_cast<std::size_t>(std::count(r->salida.begin(), r->salida.end(), '\n'));
            EXPECT_TRUE(c.posible.sobrepasada(r->salida.size(), fines)) << c.guion;
            EXPECT_LT(tardo, milliseconds{1500}) << c.guion;
        }
    }
}

TEST(Tecleo, LoQueNoArranca) {
    Orden orden;
    orden.argumentos = {"/no/existe"};
    orden.carpeta = testing::TempDir();
    std::string problema;
    EXPECT_FALSE(ejecutar(orden, {}, milliseconds{2000}, {}, problema));
    EXPECT_NE(problema.find("/no/existe"), std::string::npos) << problema;
}

}  // namespace
}  // namespace comprobar
