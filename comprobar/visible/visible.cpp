/*
 * Turns expected and received output into a report that can be read in a terminal. diferencias
 * splits both texts into lines, has editar align them and unificada print the changes in hunks,
 * and adds the first differing byte; texts too large for the table get just that byte and its
 * line. The lines shown pass through visibleCorto and visible, so cutting and escaping are decided
 * in one place. The remaining functions fold text to the terminal's width and format durations and
 * names. The lists of lines are views into the caller's texts, which must outlive them.
 */
#include "visible/visible.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "utf8.h"

namespace comprobar {

namespace {

// A diff needs a table of lines by lines; past these sizes only the first differing line is
// shown.
constexpr std::size_t kLineasComparables = 2000;
constexpr std::size_t kBytesComparables = std::size_t{1} << 20;
// Longer lines are cut when shown.
constexpr std::size_t kAnchoMostrado = 300;
// Unchanged lines shown around each change.
constexpr std::size_t kContexto = 2;

// A line cut where it ends, its end kept.
std::vector<std::string_view> lineas(std::string_view texto) {
    // "a\nb" gives "a\n" and "b". As the line end is kept, a last line that lacks it differs from
    // one that has it. An empty text gives no lines.
    std::vector<std::string_view> r;
    while (!texto.empty()) {
        const auto fin = texto.find('\n');
        const auto largo = fin == std::string_view::npos ? texto.size() : fin + 1;
        r.push_back(texto.substr(0, largo));
        texto.remove_prefix(largo);
    }
    return r;
}

}  // namespace

std::string visibleCorto(std::string_view linea, std::size_t llegados) {
    // Raising `llegados` to the line's own size makes the default 0 mean that nothing more
    // arrived.
    llegados = std::max(llegados, linea.size());
    if (linea.size() <= kAnchoMostrado && llegados == linea.size()) {
        return visible(linea);
    }
    // Cut at a character's start, so no sequence is split.
    std::size_t corte = std::min(kAnchoMostrado, linea.size());
    // Bytes of the form 10xxxxxx continue a character. If byte 300 is the second of a two-byte
    // one, the cut moves back to 299. The test against the size keeps the index in range when the
    // whole line is shown and only the count is added.
    while (corte > 0 && corte < linea.size() &&
           (static_cast<unsigned char>(linea[corte]) & 0xC0) == 0x80) {
        --corte;
    }
    return visible(linea.substr(0, corte)) + "… (" + std::to_string(llegados - corte) +
           " bytes más)";
}

namespace {

// Both indexes are set whatever the sign: for '+', `a` is the next expected line not yet used, and
// for '-', `b` is the next received one. unificada relies on this to number a hunk from its first
// entry.
struct Cambio {
    char signo;        // ' ', '-' or '+'
    std::size_t a, b;  // line indexes in the expected and the received output
};

// The shortest edit between two lists of lines, by their longest common subsequence.
std::vector<Cambio> editar(const std::vector<std::string_view>& a,
                           const std::vector<std::string_view>& b) {
    // The lines both begin and end with need no table: only the middle is compared.
    std::size_t inicio = 0;
    while (inicio < a.size() && inicio < b.size() && a[inicio] == b[inicio]) {
        ++inicio;
    }
    // Limits the common end to what the common beginning left over. With one line "x" against two,
    // the beginning takes one and `comunes` is 0; otherwise the single "x" would be matched twice.
    const std::size_t comunes = std::min(a.size(), b.size()) - inicio;
    std::size_t fin = 0;
    while (fin < comunes && a[a.size() - 1 - fin] == b[b.size() - 1 - fin]) {
        ++fin;
    }
    // `n` and `m` are where the middle ends in each list. The table has one more row and column
    // than the middle has lines; they stay zero and are the base the recurrence starts from.
    const std::size_t n = a.size() - fin, m = b.size() - fin, ancho = m - inicio + 1;
    std::vector<std::uint32_t> largo((n - inicio + 1) * ancho, 0);
    auto en = [&](std::size_t i, std::size_t j) -> std::uint32_t& {
        return largo[(i - inicio) * ancho + (j - inicio)];
    };
    // Filled from the end backwards, so each cell finds its neighbours ready: en(i, j) is the
    // length of the longest common subsequence of the lines from i to n and from j to m. The
    // decrement inside the condition lets the unsigned indexes stop at `inicio` without wrapping.
    for (std::size_t i = n; i-- > inicio;) {
        for (std::size_t j = m; j-- > inicio;) {
            en(i, j) = a[i] == b[j] ? en(i + 1, j + 1) + 1 : std::max(en(i + 1, j), en(i, j + 1));
        }
    }
    std::vector<Cambio> r;
    for (std::size_t k = 0; k < inicio; ++k) {
        r.push_back({' ', k, k});
    }
    std::size_t i = inicio, j = inicio;
    // Follows the table forwards, dropping the line whose loss keeps the longer match. A tie goes
    // to '-', so a replaced line shows the old text before the new. The tests for j == m and i < n
    // come first because en would otherwise read outside the table.
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            r.push_back({' ', i++, j++});
        } else if (i < n && (j == m || en(i + 1, j) >= en(i, j + 1))) {
            r.push_back({'-', i++, j});
        } else {
            r.push_back({'+', i, j++});
        }
    }
    for (std::size_t k = 0; k < fin; ++k) {
        r.push_back({' ', n + k, m + k});
    }
    return r;
}

std::string unificada(const std::vector<std::string_view>& a,
                      const std::vector<std::string_view>& b) {
    const auto cambios = editar(a, b);
    std::vector<std::size_t> cambiados;
    for (std::size_t k = 0; k < cambios.size(); ++k) {
        if (cambios[k].signo != ' ') {
            cambiados.push_back(k);
        }
    }
    std::string r = "--- esperada\n+++ recibida\n";
    for (std::size_t k = 0; k < cambiados.size();) {
        // One hunk: changes no more than two contexts apart, with a context around them.
        std::size_t ultimo = k;
        // Changes at entries 10 and 15 have four unchanged lines between them, exactly two
        // contexts, and share a hunk; at 10 and 16 one line would belong to neither context, so a
        // new hunk begins.
        while (ultimo + 1 < cambiados.size() &&
               cambiados[ultimo + 1] - cambiados[ultimo] <= 2 * kContexto + 1) {
            ++ultimo;
        }
        const std::size_t inicio = cambiados[k] >= kContexto ? cambiados[k] - kContexto : 0;
        const std::size_t fin = std::min(cambiados[ultimo] + kContexto + 1, cambios.size());
        // A hunk's header counts lines per side: unchanged ones count in both, '-' in the
        // expected, '+' in the received. "a, b" against "a, c" gives "@@ -1,2 +1,2 @@".
        std::size_t enA = 0, enB = 0;
        for (std::size_t x = inicio; x < fin; ++x) {
            enA += cambios[x].signo != '+' ? 1U : 0U;
            enB += cambios[x].signo != '-' ? 1U : 0U;
        }
        r += "@@ -" + std::to_string(cambios[inicio].a + 1) + "," + std::to_string(enA) + " +" +
             std::to_string(cambios[inicio].b + 1) + "," + std::to_string(enB) + " @@\n";
        for (std::size_t x = inicio; x < fin; ++x) {
            const auto& c = cambios[x];
            r += c.signo;
            // The line's own end comes out escaped as \n, so a real one must be added after it.
            r += visibleCorto(c.signo == '+' ? b[c.b] : a[c.a]);
            r += '\n';
        }
        k = ultimo + 1;
    }
    return r;
}

// The line of `texto` that holds the byte at `offset`, or an empty one past its end.
std::string_view lineaEn(std::string_view texto, std::size_t offset) {
    if (offset >= texto.size()) {
        return {};
    }
    // The search starts before `offset`, so a line end belongs to the line it closes: in "ab\ncd",
    // offset 2 gives "ab\n". Offset 0 is set apart because subtracting 1 would wrap.
    const auto antes = offset == 0 ? std::string_view::npos : texto.rfind('\n', offset - 1);
    const std::size_t desde = antes == std::string_view::npos ? 0 : antes + 1;
    const auto fin = texto.find('\n', offset);
    return texto.substr(desde,
                        fin == std::string_view::npos ? std::string_view::npos : fin + 1 - desde);
}

void escaparCaracter(std::string& destino, char32_t c) {
    destino += "\\u{";
    cimientos::hexadecimal(destino, c, 4);
    destino += "}";
}

// The characters visible writes as \u{HHHH}.
bool invisible(char32_t c) {
    // Unicode 15's format characters (category Cf) and default-ignorable code points, with the
    // line and paragraph separators.
    struct Tramo {
        char32_t desde, hasta;
    };
    constexpr std::array<Tramo, 25> kInvisibles = {{
        {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x0600, 0x0605},   {0x061C, 0x061C},
        {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},
        {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200F},
        {0x2028, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},   {0xFE00, 0xFE0F},
        {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},   {0x110BD, 0x110BD},
        {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
        {0xE0000, 0xE0FFF},
    }};
    return std::any_of(kInvisibles.begin(), kInvisibles.end(),
                       [c](const Tramo& t) { return c >= t.desde && c <= t.hasta; });
}

// A blank followed only by more blanks and a line end, or by nothing.
bool blancoFinal(std::string_view bytes, std::size_t i) {
    // Looks past the whole run, so each blank of "a  \n" is marked. A \r counts as a line end only
    // before \n or at the very end.
    const auto j = bytes.find_first_not_of(' ', i);
    return j == std::string_view::npos || bytes[j] == '\n' ||
           (bytes[j] == '\r' && (j + 1 == bytes.size() || bytes[j + 1] == '\n'));
}

}  // namespace

std::string visible(std::string_view bytes) {
    std::string r;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // A length of 0 marks bytes that do not form a character; they are taken one at a time
        // below, so the loop still advances.
        const std::size_t largo = cimientos::largoUtf8(bytes.substr(i));
        if (b == ' ' && blancoFinal(bytes, i)) {
            r += "·";
        } else if (b == '\n') {
            r += "\\n";
        } else if (b == '\r') {
            r += "\\r";
        } else if (b == '\t') {
            r += "\\t";
        } else if (b == '\\') {
            r += "\\\\";
        } else if (largo == 0 || cimientos::largoControl(bytes.substr(i)) > 0) {
            // Not text, or a control a terminal would obey: shown byte by byte.
            for (std::size_t k = 0; k < std::max<std::size_t>(largo, 1); ++k) {
                cimientos::escaparHex(r, static_cast<unsigned char>(bytes[i + k]));
            }
            i += std::max<std::size_t>(largo, 1);
            continue;
        } else if (const char32_t c = cimientos::puntoUtf8(bytes.substr(i), largo); invisible(c)) {
            escaparCaracter(r, c);
            i += largo;
            continue;
        } else {
            r.append(bytes.substr(i, largo));
            i += largo;
            continue;
        }
        // Reached only by the branches that use up a single byte; the others have moved `i`
        // themselves.
        ++i;
    }
    return r;
}

std::string sinInvisibles(std::string_view bytes) {
    std::string r;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t largo = std::max<std::size_t>(cimientos::largoUtf8(bytes.substr(i)), 1);
        // No one-byte character is in the table of invisibles, so those bytes, and the ones that
        // are not UTF-8, are copied unexamined.
        const char32_t c = largo > 1 ? cimientos::puntoUtf8(bytes.substr(i), largo) : 0;
        if (largo > 1 && invisible(c)) {
            escaparCaracter(r, c);
        } else {
            r.append(bytes.substr(i, largo));
        }
        i += largo;
    }
    return r;
}

std::size_t primeraDiferencia(std::string_view a, std::string_view b) {
    const auto [i, j] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<std::size_t>(i - a.begin());
}

std::string diferencias(std::string_view esperada, std::string_view recibida,
                        std::size_t llegados) {
    const auto a = lineas(esperada), b = lineas(recibida);
    std::string r;
    // The line limit keeps editar's table to about 2001 by 2001 cells of four bytes, some 16 MB.
    const bool comparables = a.size() <= kLineasComparables && b.size() <= kLineasComparables &&
                             esperada.size() + recibida.size() <= kBytesComparables;
    if (comparables) {
        r = unificada(a, b);
    }
    const std::size_t primero = primeraDiferencia(esperada, recibida);
    r += "primera diferencia en el byte " + std::to_string(primero) + " (se esperaban " +
         std::to_string(esperada.size()) + " bytes y llegaron " +
         (llegados > recibida.size() ? std::to_string(llegados) + ", de los que se guardaron " +
                                           "los primeros " + std::to_string(recibida.size())
                                     : std::to_string(recibida.size())) +
         ")\n";
    if (!comparables) {
        // Both texts are equal up to `primero`, so the line ends counted in the expected one
        // number the line in both.
        const auto linea = std::count(
            esperada.begin(), esperada.begin() + static_cast<std::ptrdiff_t>(primero), '\n');
        r += "en la línea " + std::to_string(linea + 1) + ":\n-" +
             visibleCorto(lineaEn(esperada, primero)) + "\n+" +
             visibleCorto(lineaEn(recibida, primero)) + "\n";
    }
    return r;
}

std::string partido(std::string texto, std::string_view sangria, std::string_view cola) {
    std::string r;
    std::size_t letras = 0;  // on the line being made
    const std::size_t colaEn = texto.size();
    texto.append(cola);
    std::string_view resto = texto;
    while (!resto.empty()) {
        const std::size_t hecho = texto.size() - resto.size();
        // Searching from position 1 leaves each word its leading blank. Once `hecho` reaches
        // `colaEn`, no blank is looked for and the whole tail is one piece.
        const auto blanco = hecho >= colaEn ? std::string_view::npos : resto.find(' ', 1);
        const std::string_view palabra =
            resto.substr(0, hecho < colaEn ? std::min(blanco, colaEn - hecho) : blanco);
        const std::size_t largo = static_cast<std::size_t>(std::count_if(
            palabra.begin(), palabra.end(), [](char c) { return (c & 0xC0) != 0x80; }));
        // A line holding no more than the indent takes the word however long it is, since breaking
        // again would gain no room.
        if (letras > sangria.size() && letras + largo > kColumnas) {
            r.append("\n").append(sangria);
            letras = sangria.size();
            const std::string_view sinBlanco = palabra.substr(palabra.starts_with(' ') ? 1 : 0);
            r.append(sinBlanco);
            // The blank at the break is dropped and not counted: " casa" at 78 letters would reach
            // 83, so it starts a new line, which with an indent of 4 then stands at 8.
            letras += largo - (palabra.size() - sinBlanco.size());
        } else {
            r.append(palabra);
            letras += largo;
        }
        resto.remove_prefix(palabra.size());
    }
    return r + "\n";
}

std::string plegado(std::string_view texto) {
    std::string r;
    std::size_t letras = 0;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        const bool inicio = (c & 0xC0) != 0x80;  // a character begins here
        // The break waits for an 81st character, so a line of exactly 80 stays whole. Continuation
        // bytes neither count nor break, which keeps characters in one piece.
        if (c != '\n' && inicio && letras == kColumnas) {
            r.append("\n").append(kSeguida);
            letras = 5;  // the blanks and the ellipsis
        }
        r += c;
        letras = c == '\n' ? 0 : letras + (inicio ? 1 : 0);
    }
    return r;
}

std::string segundosEnPalabras(std::chrono::milliseconds ms) {
    std::string texto = std::to_string(ms.count() / 1000);
    if (const auto resto = ms.count() % 1000; resto != 0) {
        // Adding 1000 keeps the leading zeros: 1050 ms leaves 50, which becomes "1050", then
        // "050", then "05", giving "1,05". The remainder is not zero, so the trimming stops at a
        // digit.
        std::string cifras = std::to_string(resto + 1000).substr(1);
        while (cifras.back() == '0') {
            cifras.pop_back();
        }
        texto += "," + cifras;
    }
    return texto;
}

std::string minusculas(std::string_view texto) {
    std::string r(texto);
    // Compares against ASCII ranges and not through tolower, so the locale has no say and UTF-8
    // bytes pass unchanged.
    std::transform(r.begin(), r.end(), r.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return r;
}

}  // namespace comprobar
