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

namespace {

constexpr int kEntradas = 120'000;
constexpr int kValores = 120'000;

// Pieces numbers are made of, and pieces that break them.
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

std::string generarEntrada(std::mt19937_64& azar) {
    std::string s;
    const int piezas = std::uniform_int_distribution<int>(0, 6)(azar);
    for (int i = 0; i < piezas; ++i) {
        if (azar() % 8 == 0) {
            s.push_back(static_cast<char>(azar() & 0xff));  // junk byte
        } else {
            s += kPiezas[azar() % kPiezas.size()];
        }
    }
    if (azar() % 4 == 0 && !s.empty()) {
        s.resize(azar() % s.size());  // end of input at any point
    }
    return s;
}

std::string resto(std::FILE* f) {
    std::string r;
    for (int c; (c = std::getc(f)) != EOF;) r.push_back(static_cast<char>(c));
    return r;
}

std::string mostrar(const std::string& s) {
    std::string r = "\"";
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        char t[8];
        std::snprintf(t, sizeof t, b >= 0x20 && b < 0x7f ? "%c" : "\\x%02x", b);
        r.append(t);
    }
    r.push_back('"');
    return r;
}

// Runs up to three reads in a row on the same bytes, ours and the library's, comparing each.
template <typename LeerNuestro, typename LeerSuyo, typename Comparar>
void comparar(const std::string& entrada, LeerNuestro nuestro, LeerSuyo suyo, Comparar igual) {
    std::string a, b;
    auto fa = prueba::abrir(entrada, a);
    auto fb = prueba::abrir(entrada, b);
    for (int i = 0; i < 3; ++i) {
        const auto x = nuestro(fa.get());
        const auto y = suyo(fb.get());
        ASSERT_TRUE(igual(x, y)) << "read " << i << " of " << mostrar(entrada);
        ASSERT_EQ(std::ftell(fa.get()), std::ftell(fb.get()))
            << "read " << i << " of " << mostrar(entrada);
        if (x.first != 1) break;
    }
    ASSERT_EQ(resto(fa.get()), resto(fb.get())) << mostrar(entrada);
}

TEST(Diferencial, EnterosComoFscanf) {
    std::mt19937_64 azar(20261222);
    for (int n = 0; n < kEntradas; ++n) {
        const std::string entrada = generarEntrada(azar);
        comparar(
            entrada,
            [](std::FILE* f) {
                std::int32_t v = 12345;
                const int r = consola::lectura::entero(f, v);
                return std::pair{r, static_cast<long>(v)};
            },
            [](std::FILE* f) {
                // %ld takes the same bytes as %d and shows where the value left the range.
                long v = 12345;
                const int r = std::fscanf(f, "%ld", &v);
                return std::pair{r, std::clamp<long>(v, INT32_MIN, INT32_MAX)};
            },
            [](auto x, auto y) { return x == y; });
    }
    // And %d itself, on the inputs whose value fits.
    for (int n = 0; n < kEntradas / 4; ++n) {
        const std::string entrada = generarEntrada(azar);
        comparar(
            entrada,
            [](std::FILE* f) {
                std::int32_t v = 12345;
                return std::pair{consola::lectura::entero(f, v), v};
            },
            [](std::FILE* f) {
                int v = 12345;
                return std::pair{std::fscanf(f, "%d", &v), v};
            },
            [&](auto x, auto y) {
                return x.first == y.first &&
                       (x.second == y.second || x.second == INT32_MIN || x.second == INT32_MAX);
            });
    }
}

TEST(Diferencial, RealesComoFscanf) {
    std::mt19937_64 azar(1);
    for (int n = 0; n < kEntradas; ++n) {
        const std::string entrada = generarEntrada(azar);
        comparar(
            entrada,
            [](std::FILE* f) {
                float v = 12345.0f;
                const int r = consola::lectura::real(f, v);
                return std::pair{r, std::bit_cast<std::uint32_t>(v)};
            },
            [](std::FILE* f) {
                float v = 12345.0f;
                const int r = std::fscanf(f, "%f", &v);
                return std::pair{r, std::bit_cast<std::uint32_t>(v)};
            },
            [](auto x, auto y) { return x == y; });
    }
}

TEST(Diferencial, PalabrasYLineasComoFscanfYFgets) {
    std::mt19937_64 azar(2);
    for (int n = 0; n < kEntradas / 4; ++n) {
        const std::string entrada = generarEntrada(azar) + generarEntrada(azar);
        const std::size_t capacidad = 1 + azar() % 12;
        using Leido = std::pair<int, std::string>;
        const auto igual = [](const Leido& x, const Leido& y) { return x == y; };
        comparar(
            entrada,
            [&](std::FILE* f) {
                std::string b(capacidad, '#');
                const auto r = consola::lectura::palabra(f, b);
                return Leido{r ? 1 : -1, b};
            },
            [&](std::FILE* f) {
                // %Ns then %*[^blanks]: what our read keeps and what it drops.
                std::string b(capacidad, '#');
                char formato[16];
                std::snprintf(formato, sizeof formato, "%%%zus", capacidad - 1);
                const int r = capacidad == 1 ? (std::fscanf(f, " "), std::feof(f) ? -1 : 1)
                                             : std::fscanf(f, formato, b.data());
                if (capacidad == 1 && r == 1) b[0] = '\0';
                if (r == 1) (void)std::fscanf(f, "%*[^ \t\n\v\f\r]");
                return Leido{r, b};
            },
            igual);
        comparar(
            entrada,
            [&](std::FILE* f) {
                std::string b(capacidad, '#');
                const auto r = consola::lectura::linea(f, b);
                return Leido{r ? 1 : -1, b};
            },
            [&](std::FILE* f) {
                std::string b(capacidad, '#');
                const char* r = std::fgets(b.data(), static_cast<int>(capacidad), f);
                return Leido{r ? 1 : -1, b};
            },
            igual);
    }
}

double generarValor(std::mt19937_64& azar) {
    switch (azar() % 6) {
        case 0:
            return std::bit_cast<double>(azar());  // any bits: subnormals, huge, inf, nan
        case 1:
            return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(azar())));
        case 2: {  // exact ties at every place we print
            const double k = static_cast<double>(static_cast<std::int64_t>(azar() % 2000001) - 1000000);
            const double escala[] = {0.5, 0.05, 0.005, 0.25, 0.125};
            return k * escala[azar() % 5];
        }
        case 3:
            return static_cast<double>(static_cast<std::int64_t>(azar() % 2000001) - 1000000) / 1000.0;
        case 4:
            return std::ldexp(1.0, static_cast<int>(azar() % 2100) - 1075);
        default:
            return static_cast<double>(static_cast<float>(
                static_cast<double>(static_cast<std::int64_t>(azar() % 20001) - 10000) / 100.0));
    }
}

TEST(Diferencial, RealesEscritosComoSnprintf) {
    std::mt19937_64 azar(3);
    std::vector<char> suyo(400);
    char nuestro[consola::escritura::kLargoReal];
    for (int n = 0; n < kValores; ++n) {
        const double v = generarValor(azar);
        for (int decimales = 0; decimales <= 2; ++decimales) {
            const char formato[] = {'%', '.', static_cast<char>('0' + decimales), 'f', '\0'};
            std::snprintf(suyo.data(), suyo.size(), formato, v);
            ASSERT_EQ(consola::escritura::real(v, decimales, nuestro), suyo.data())
                << std::hexfloat << v << " with " << formato;
        }
    }
}

}  // namespace
