// The typing, over a real shell at comprobar's terminal: each line typed once the program
// waits, what it showed by each wait, the end of input, the time limit.
#include "corrida/tecleo.h"

#include <gtest/gtest.h>

#include <chrono>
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
        const auto r = ejecutar(orden, c.lineas, milliseconds{2000}, problema);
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

TEST(Tecleo, LoQueNoArranca) {
    Orden orden;
    orden.argumentos = {"/no/existe"};
    orden.carpeta = testing::TempDir();
    std::string problema;
    EXPECT_FALSE(ejecutar(orden, {}, milliseconds{2000}, problema));
    EXPECT_NE(problema.find("/no/existe"), std::string::npos) << problema;
}

}  // namespace
}  // namespace comprobar
