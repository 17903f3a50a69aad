#include "visible/alfabeto.h"

#include <algorithm>
#include <vector>

#include "utf8.h"

namespace comprobar {

namespace {

// The base letter of each of U+00C0 to U+017F, "" where there is none (×, ÷).
constexpr std::string_view kLatin1 =
    "AAAAAAACEEEEIIIIDNOOOOO OUUUUYTs"
    "aaaaaaaceeeeiiiidnooooo ouuuuyty";
constexpr std::string_view kLatinA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";

constexpr char32_t kEnie = 0xF1, kEnieMayuscula = 0xD1, kTildeQueSeCombina = 0x303;

// Combining diacritical marks: an accent typed after its letter.
bool combinada(char32_t p) { return p >= 0x300 && p <= 0x36F; }

char minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The base letter of `p` in lower case, or 0 when it has none of ours.
char base(char32_t p) {
    if (p < 0x80) {
        return minuscula(static_cast<char>(p));
    }
    if (p >= 0xC0 && p < 0xC0 + kLatin1.size() && kLatin1[p - 0xC0] != ' ') {
        return minuscula(kLatin1[p - 0xC0]);
    }
    if (p >= 0x100 && p < 0x100 + kLatinA.size()) {
        return minuscula(kLatinA[p - 0x100]);
    }
    return 0;
}

// `texto` as its letters: lower case, no diacritics; with `enieAparte`, ñ as n and a byte above
// every letter, and a comma below a blank, as a Spanish list orders them.
std::string plegar(std::string_view texto, bool enieAparte) {
    std::string r;
    while (!texto.empty()) {
        const std::size_t largo = cimientos::largoUtf8(texto);
        if (largo == 0) {
            r += texto.front();
            texto.remove_prefix(1);
            continue;
        }
        const char32_t p = cimientos::puntoUtf8(texto, largo);
        const bool enie = p == kEnie || p == kEnieMayuscula ||
                          (p == kTildeQueSeCombina && !r.empty() && r.back() == 'n');
        if (enieAparte && enie) {
            r += p == kTildeQueSeCombina ? "\x7F" : "n\x7F";
        } else if (enieAparte && p == ',') {
            r += '\x01';
        } else if (const char letra = base(p); letra != 0) {
            r += letra;
        } else if (!combinada(p)) {
            r.append(texto.substr(0, largo));
        }
        texto.remove_prefix(largo);
    }
    return r;
}

std::vector<char32_t> puntos(std::string_view texto) {
    std::vector<char32_t> r;
    while (!texto.empty()) {
        const std::size_t largo = std::max<std::size_t>(1, cimientos::largoUtf8(texto));
        r.push_back(largo == 1 ? static_cast<unsigned char>(texto.front())
                               : cimientos::puntoUtf8(texto, largo));
        texto.remove_prefix(largo);
    }
    return r;
}

}  // namespace

std::string sinTildes(std::string_view texto) { return plegar(texto, false); }

bool antesEnEspanol(std::string_view a, std::string_view b) {
    const std::string x = plegar(a, true), y = plegar(b, true);
    return x != y ? x < y : a < b;
}

std::size_t distancia(std::string_view a, std::string_view b) {
    const auto x = puntos(a), y = puntos(b);
    // One row of the table at a time: the distance from each start of `x` to each of `y`.
    std::vector<std::size_t> fila(y.size() + 1);
    for (std::size_t j = 0; j <= y.size(); ++j) {
        fila[j] = j;
    }
    for (std::size_t i = 1; i <= x.size(); ++i) {
        std::size_t diagonal = fila[0];
        fila[0] = i;
        for (std::size_t j = 1; j <= y.size(); ++j) {
            const std::size_t arriba = fila[j];
            fila[j] =
                std::min({fila[j] + 1, fila[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
            diagonal = arriba;
        }
    }
    return fila[y.size()];
}

}  // namespace comprobar
