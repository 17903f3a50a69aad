// Names as a Spanish speaker reads them: found without their accents, listed in Spanish order.
#include "visible/alfabeto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace comprobar {
namespace {

TEST(Alfabeto, SinTildes) {
    struct Caso {
        std::string_view nombre, plegado;
    };
    static constexpr Caso kCasos[] = {
        {"Martínez Sanz, Raúl", "martinez sanz, raul"},
        {"ÁLVAREZ", "alvarez"},
        {"Núñez", "nunez"},
        // Decomposed, as macOS names files: the marks go, the letters stay.
        {"Nu\u0301n\u0303ez", "nunez"},
        {"Müller Çelik", "muller celik"},
        {"Łukasz Dvořák", "lukasz dvorak"},
        {"Ærø", "aro"},
        // Nothing of ours to fold: kept, not dropped, so "×" and "Ωμέγα" are still told apart.
        {"2×3", "2×3"},
        {"Ωμέγα", "Ωμέγα"},
        {"a\xff"
         "b",
         "a\xff"
         "b"},
    };
    for (const auto& c : kCasos) {
        EXPECT_EQ(sinTildes(c.nombre), c.plegado) << c.nombre;
    }
}

TEST(Alfabeto, OrdenDeUnaListaEnEspanol) {
    // Each before the next; shuffled, they come back in this order.
    const std::vector<std::string> kOrden = {
        "Abad, Luis", "Álvarez Ruiz, Ana", "alvarez Ruiz, Bea", "Nuno, Leo",   "Núñez, Ada",
        "Nuño, Eva",  "Nz, Juan",          "Ñandú, Pío",        "Ortega, Ana", "Ortega Ramos, Luis",
        "Pena, Zoe",  "Peña, Ana",         "Pérez, Ana",        "perez, Ana",  "Zubiri, Iker",
    };
    for (std::size_t i = 0; i + 1 < kOrden.size(); ++i) {
        EXPECT_TRUE(antesEnEspanol(kOrden[i], kOrden[i + 1]))
            << kOrden[i] << " / " << kOrden[i + 1];
        EXPECT_FALSE(antesEnEspanol(kOrden[i + 1], kOrden[i]))
            << kOrden[i + 1] << " / " << kOrden[i];
    }
    auto barajados = kOrden;
    std::reverse(barajados.begin(), barajados.end());
    std::rotate(barajados.begin(), barajados.begin() + 5, barajados.end());
    std::sort(barajados.begin(), barajados.end(),
              [](const std::string& a, const std::string& b) { return antesEnEspanol(a, b); });
    EXPECT_EQ(barajados, kOrden);
    // Only the same bytes are equal: the order never depends on where a name started.
    EXPECT_FALSE(antesEnEspanol("Pérez", "Pérez"));
    EXPECT_TRUE(antesEnEspanol("Perez", "perez") != antesEnEspanol("perez", "Perez"));
    EXPECT_TRUE(antesEnEspanol("Pe\u0301rez", "Pérez") != antesEnEspanol("Pérez", "Pe\u0301rez"));
}

TEST(Alfabeto, Distancia) {
    struct Caso {
        std::string_view a, b;
        std::size_t distancia;
    };
    static constexpr Caso kCasos[] = {
        {"", "", 0},
        {"ana", "ana", 0},
        {"", "ana", 3},
        {"ana", "", 3},
        {"ana", "anas", 1},
        {"ana", "ama", 1},
        {"ana", "na", 1},
        {"gil", "gol", 1},
        {"kitten", "sitting", 3},
        // Characters, not bytes: á is one.
        {"raul", "raúl", 1},
        {"raúl", "raül", 1},
    };
    for (const auto& c : kCasos) {
        EXPECT_EQ(distancia(c.a, c.b), c.distancia) << c.a << " / " << c.b;
    }
}

}  // namespace
}  // namespace comprobar
