// Our readers and writer against the host C library on generated inputs: the same result, the
// same stored bits and the same next unread byte as fscanf, the same text as snprintf.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "escritura.h"
#include "flujo.h"
#include "lectura.h"
#include "referencia.h"

namespace {

// The loops below use this number whole or a quarter of it. The generators have fixed seeds, so a
// failure shows up again on the next run with the same standard library.
constexpr int kEntradas = 120'000;
constexpr int kValores = 120'000;

// Pieces numbers are made of, and pieces that break them.
// clang-format off
const std::vector<std::string> kPiezas = {
    "0", "1", "7", "9", "00", "123456789", "16777217", "2147483647", "2147483648", "4294967296",
    "99999999999999999999", "000000000000000000000000000001", "340282356779733661637539395458142568448",
    "+", "-", ".", "e", "E", "e+", "e-", "p", "P", "p-", "x", "X", "0x", "0X", "a", "f", "F", "g",
    "inf", "INF", "Inf", "infinity", "INFINITY", "iNfInItY", "infin", "in", "i", "nan", "NAN",
    "nAn", "na", "n", "nan(1)", "(", ")", " ", "\t", "\n", "\r\n", "\v", "\f", "\r", "\x1a",
    std::string(1, '\0'), "\xff", "\x80", ",", "e5000", "e-5000", "e38", "e-45", "e-46", "p-149",
    "p-150", "p128", "1.5", "0.5", ".5", "5.", "1e", "1e+", "0x1p", "0x.8", "1.17549435e-38",
    "1.40129846e-45", "7.00649232e-46", "3.40282347e38", "3.4028235677973366e38",
};
// clang-format on

std::string generarEntrada(std::mt19937_64& azar) {
    // Pieces are joined with nothing between them, so whole numbers, numbers cut off midway and
    // plain rubbish all come up. No pieces at all gives an empty input.
    std::string s;
    const int piezas = std::uniform_int_distribution<int>(0, 6)(azar);
    for (int i = 0; i < piezas; ++i) {
        if (azar() % 8 == 0) {
            s.push_back(static_cast<char>(azar() & 0xff));  // junk byte
        } else {
            s += kPiezas[azar() % kPiezas.size()];
        }
    }
    // The new length is strictly less than the old and may be 0. The check for an empty string
    // guards the remainder from a division by zero.
    if (azar() % 4 == 0 && !s.empty()) {
        s.resize(azar() % s.size());  // end of input at any point
    }
    return s;
}

using prueba::mostrar;
using prueba::resto;

// Runs up to three reads in a row on the same bytes, ours and the library's, comparing each.
template <typename LeerNuestro, typename LeerSuyo, typename Comparar>
void comparar(const std::string& entrada, LeerNuestro nuestro, LeerSuyo suyo, Comparar igual) {
    // Each stream reads its own copy, and the strings come first so that they are destroyed after
    // the streams that use them.
    std::string a, b;
    auto fa = prueba::abrir(entrada, a);
    auto fb = prueba::abrir(entrada, b);
    // Later reads start from wherever the earlier one left the stream, so a byte wrongly taken or
    // left shows up in them too.
    for (int i = 0; i < 3; ++i) {
        const auto x = nuestro(fa.get());
        const auto y = suyo(fb.get());
        // A failed ASSERT leaves this function but not the test that called it, whose loop goes on
        // with the next input.
        ASSERT_TRUE(igual(x, y)) << "read " << i << " of " << mostrar(entrada);
        // Equal values are not enough: one reader may have consumed a byte more than the other.
        ASSERT_EQ(std::ftell(fa.get()), std::ftell(fb.get()))
            << "read " << i << " of " << mostrar(entrada);
        // The results agree by now, so looking at ours is enough. After a failure or the end of
        // input there is no further read to compare.
        if (x.first != 1) {
            break;
        }
    }
    ASSERT_EQ(resto(fa.get()), resto(fb.get())) << mostrar(entrada);
}

TEST(Diferencial, EnterosComoFscanf) {
    std::mt19937_64 azar(20261222);
    for (int n = 0; n < kEntradas; ++n) {
        comparar(generarEntrada(azar), prueba::enteroNuestro, prueba::enteroSuyo,
                 [](auto x, auto y) { return x == y; });
    }
    // And %d itself, on the inputs whose value fits.
    for (int n = 0; n < kEntradas / 4; ++n) {
        const std::string entrada = generarEntrada(azar);
        comparar(
            entrada,
            [](std::FILE* f) {
                // Both sides start from the same number, so they also agree when a failed read
                // stores nothing.
                std::int32_t v = 12345;
                consola::lectura::FuenteFlujo fuente(f);
                return std::pair{consola::lectura::entero(fuente, v), v};
            },
            [](std::FILE* f) {
                int v = 12345;
                return std::pair{std::fscanf(f, "%d", &v), v};  // NOLINT(cert-err34-c)
            },
            [&](auto x, auto y) {
                // For a number that does not fit, the C standard leaves %d undefined, while our
                // reader saturates. When ours holds either limit, the values may differ, but the
                // result and the position in the stream must still match.
                return x.first == y.first &&
                       (x.second == y.second || x.second == INT32_MIN || x.second == INT32_MAX);
            });
    }
}

TEST(Diferencial, RealesComoFscanf) {
    std::mt19937_64 azar(1);
    for (int n = 0; n < kEntradas; ++n) {
        comparar(generarEntrada(azar), prueba::realNuestro, prueba::realSuyo,
                 [](auto x, auto y) { return x == y; });
    }
}

TEST(Diferencial, PalabrasYLineasComoFscanfYFgets) {
    std::mt19937_64 azar(2);
    for (int n = 0; n < kEntradas / 4; ++n) {
        // Two inputs are joined to get longer texts, with more words and lines for the three
        // reads.
        const std::string entrada = generarEntrada(azar) + generarEntrada(azar);
        // From 1 to 12 bytes, counting the terminator. Small sizes force cuts inside words and
        // lines, and 1 leaves no room for any text.
        const std::size_t capacidad = 1 + azar() % 12;
        const auto igual = [](const prueba::Texto& x, const prueba::Texto& y) { return x == y; };
        comparar(
            entrada, [&](std::FILE* f) { return prueba::palabraNuestra(f, capacidad); },
            [&](std::FILE* f) { return prueba::palabraSuya(f, capacidad); }, igual);
        // The same bytes are read again as lines, on fresh streams opened by comparar.
        comparar(
            entrada, [&](std::FILE* f) { return prueba::lineaNuestra(f, capacidad); },
            [&](std::FILE* f) { return prueba::lineaSuya(f, capacidad); }, igual);
    }
}

// Random bits alone would rarely land near a rounding boundary, so the other branches aim at ties,
// short decimals and powers of two.
double generarValor(std::mt19937_64& azar) {
    switch (azar() % 6) {
        case 0:
            return std::bit_cast<double>(azar());  // any bits: subnormals, huge, inf, nan
        case 1:
            // Widening a float to double is exact, so these are the values a program holding
            // floats would print.
            return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(azar())));
        case 2: {  // exact ties at every place we print
            const double k =
                static_cast<double>(static_cast<std::int64_t>(azar() % 2000001) - 1000000);
            // With k = 5, 0.5 gives 2.5, a tie at no decimals; with k = 1, 0.25 is a tie at one
            // decimal and 0.125 at two. 0.05 and 0.005 have no exact binary form, so their
            // products can fall just beside a tie, where the exact value must decide.
            const double escala[] = {0.5, 0.05, 0.005, 0.25, 0.125};
            return k * escala[azar() % 5];
        }
        case 3:
            // Thousandths from -1000 to 1000, with one decimal more than the longest form printed.
            return static_cast<double>(static_cast<std::int64_t>(azar() % 2000001) - 1000000) /
                   1000.0;
        case 4:
            // Exponents run from -1075 to 1024, one step past each end: 2^-1075 rounds to zero and
            // 2^1024 becomes infinity.
            return std::ldexp(1.0, static_cast<int>(azar() % 2100) - 1075);
        default:
            // Hundredths from -100 to 100 passed through float, so the double carries the float's
            // error, as 3.95f does.
            return static_cast<double>(static_cast<float>(
                static_cast<double>(static_cast<std::int64_t>(azar() % 20001) - 10000) / 100.0));
    }
}

TEST(Diferencial, RealesEscritosComoSnprintf) {
    std::mt19937_64 azar(3);
    // One buffer serves for each call, so a text must be compared before the next one is written.
    char nuestro[consola::escritura::kLargoReal];
    for (int n = 0; n < kValores; ++n) {
        const double v = generarValor(azar);
        for (int decimales = 0; decimales <= 2; ++decimales) {
            // On failure the value is shown in hexadecimal, which gives it exactly, while a
            // decimal form could hide the bits that matter.
            ASSERT_EQ(consola::escritura::real(v, decimales, nuestro),
                      prueba::realEscritoSuyo(v, decimales))
                << std::hexfloat << v << " with " << decimales << " decimals";
        }
    }
}

}  // namespace
