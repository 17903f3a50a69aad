// comprobar's report on a learner's output, which can be any bytes: the expected and received
// texts from the fuzzer's bytes, and what the report must be whatever they are. Nothing it
// writes can move a terminal's cursor, hide itself or reorder what follows; its diff, read
// back, accounts for every line of both texts; the first difference it names is the first. Its
// kind of difference is form only where every digit is the same, and is said safely.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "juicio/diferencia.h"
#include "utf8.h"
#include "visible/visible.h"

namespace {

void exigir(bool cierto, const char* que, std::string_view a, std::string_view b) {
    if (!cierto) {
        (void)std::fprintf(stderr, "report fault: %s, on %zu and %zu bytes\n", que, a.size(),
                           b.size());
        std::abort();
    }
}

std::vector<std::string_view> partir(std::string_view texto, bool conFinal) {
    std::vector<std::string_view> r;
    while (!texto.empty()) {
        const auto fin = texto.find('\n');
        const auto largo = fin == std::string_view::npos ? texto.size() : fin + 1;
        r.push_back(texto.substr(0, conFinal || fin == std::string_view::npos ? largo : fin));
        texto.remove_prefix(largo);
    }
    return r;
}

// Characters a terminal shows as nothing, or that reorder the text after them: zero-width
// ones, bidirectional marks, embeddings, overrides and isolates, the line and paragraph
// separators, the byte order mark, tags. Written out here, not taken from the code under test.
bool oculto(char32_t c) {
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF ||
           (c >= 0xE0000 && c <= 0xE0FFF);
}

// Valid UTF-8 with no control character but the line feeds it is allowed, and nothing hidden.
bool seguro(std::string_view s, bool lineas) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b < 0x20 && !(lineas && b == '\n')) || b == 0x7F ||
            (b == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) < 0xA0)) {
            return false;
        }
    }
    if (!cimientos::esUtf8(s)) {
        return false;
    }
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t largo = cimientos::largoUtf8(s.substr(i));
        char32_t c = static_cast<unsigned char>(s[i]) & (largo == 1 ? 0x7FU : 0x3FU >> (largo - 1));
        for (std::size_t k = 1; k < largo; ++k) {
            c = c << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3FU);
        }
        if (oculto(c)) {
            return false;
        }
        i += largo;
    }
    return true;
}

std::size_t numero(std::string_view& s) {
    std::size_t n = 0;
    while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
        n = n * 10 + static_cast<std::size_t>(s.front() - '0');
        s.remove_prefix(1);
    }
    return n;
}

bool saltar(std::string_view& s, std::string_view prefijo) {
    if (s.substr(0, prefijo.size()) != prefijo) {
        return false;
    }
    s.remove_prefix(prefijo.size());
    return true;
}

// The diff's hunks, in order, each line the visible form of the line it stands for, the lines
// between them the same in both texts: what a reader rebuilds from it is what was compared.
void leerDiff(const std::vector<std::string_view>& salida, std::size_t& k, std::string_view a,
              std::string_view b) {
    const auto la = partir(a, true), lb = partir(b, true);
    const auto igualesHasta = [&](std::size_t& ia, std::size_t& ib, std::size_t hastaA) {
        for (; ia < hastaA; ++ia, ++ib) {
            exigir(ib < lb.size() && la[ia] == lb[ib], "a line left out of the diff differs", a, b);
        }
    };
    exigir(k + 1 < salida.size() && salida[k] == "--- esperada" && salida[k + 1] == "+++ recibida",
           "diff header", a, b);
    k += 2;
    std::size_t ia = 0, ib = 0, trozos = 0;
    while (k < salida.size() && salida[k].substr(0, 2) == "@@") {
        std::string_view h = salida[k++];
        std::size_t desdeA = 0, desdeB = 0, enA = 0, enB = 0;
        const bool bien = saltar(h, "@@ -") && (desdeA = numero(h)) > 0 && saltar(h, ",") &&
                          ((enA = numero(h)), saltar(h, " +")) && (desdeB = numero(h)) > 0 &&
                          saltar(h, ",") && ((enB = numero(h)), h == " @@");
        exigir(bien, "hunk header", a, b);
        exigir(desdeA - 1 >= ia && desdeB - 1 >= ib && desdeA - 1 - ia == desdeB - 1 - ib,
               "hunks out of order or gaps of different sizes", a, b);
        igualesHasta(ia, ib, desdeA - 1);
        const std::size_t ia0 = ia, ib0 = ib;
        for (; k < salida.size() && !salida[k].empty() &&
               (salida[k][0] == ' ' || salida[k][0] == '-' || salida[k][0] == '+');
             ++k) {
            const char signo = salida[k][0];
            const std::string_view linea = salida[k].substr(1);
            if (signo != '+') {
                exigir(ia < la.size() && linea == comprobar::visibleCorto(la[ia]),
                       "a hunk line is not the expected line it stands for", a, b);
                ++ia;
            }
            if (signo != '-') {
                exigir(ib < lb.size() && linea == comprobar::visibleCorto(lb[ib]),
                       "a hunk line is not the received line it stands for", a, b);
                ++ib;
            }
        }
        exigir(ia - ia0 == enA && ib - ib0 == enB, "hunk counts", a, b);
        ++trozos;
    }
    exigir(la.size() - ia == lb.size() - ib, "what follows the last hunk", a, b);
    igualesHasta(ia, ib, la.size());
    exigir((trozos == 0) == (a == b), "a diff with no change, or a change with no diff", a, b);
}

// The digits of `texto`, in order: what no difference of form may change.
std::string cifras(std::string_view texto) {
    std::string r;
    std::copy_if(texto.begin(), texto.end(), std::back_inserter(r),
                 [](char c) { return c >= '0' && c <= '9'; });
    return r;
}

// How `b` differs from `a`: form keeps every digit, is never a decimal comma, and its words are
// shown as a terminal shows nothing raw.
void clasificacion(std::string_view a, std::string_view b) {
    if (a == b) {
        return;
    }
    const comprobar::Escritura e = comprobar::comoDifiere(a, b);
    const std::string dicho = comprobar::formaEnPalabras(e);
    exigir(dicho.empty() != e.soloForma(), "form said, or not said", a, b);
    exigir(!(e.soloForma() && e.comaDecimal), "a decimal comma taken for form", a, b);
    exigir(!e.soloForma() || cifras(a) == cifras(b), "a number changed taken for form", a, b);
    exigir(seguro(dicho, false), "form's words not safe in a terminal", a, b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    if (largo < 2) {
        return 0;
    }
    // The first two bytes say where the expected text ends and the received one begins.
    const std::string_view todo(reinterpret_cast<const char*>(datos) + 2, largo - 2);
    const std::size_t corte = (std::size_t{datos[0]} << 8 | datos[1]) % (todo.size() + 1);
    const std::string_view a = todo.substr(0, corte), b = todo.substr(corte);

    exigir(seguro(comprobar::visible(a), false), "visible form not safe in a terminal", a, b);
    exigir(seguro(comprobar::visibleCorto(a), false), "short form not safe in a terminal", a, b);
    clasificacion(a, b);

    const std::string informe = comprobar::diferencias(a, b);
    exigir(seguro(informe, true), "report not safe in a terminal", a, b);
    const auto salida = partir(informe, false);
    std::size_t k = 0;
    if (!salida.empty() && salida[0] == "--- esperada") {
        leerDiff(salida, k, a, b);
    }
    std::string_view linea = k < salida.size() ? salida[k] : std::string_view{};
    std::size_t primero = 0, deA = 0, deB = 0;
    const bool bien = saltar(linea, "primera diferencia en el byte ") &&
                      ((primero = numero(linea)), saltar(linea, " (se esperaban ")) &&
                      ((deA = numero(linea)), saltar(linea, " bytes y llegaron ")) &&
                      ((deB = numero(linea)), linea == ")");
    exigir(bien, "first difference line", a, b);
    exigir(deA == a.size() && deB == b.size(), "sizes", a, b);
    exigir(primero <= std::min(a.size(), b.size()) &&
               a.substr(0, primero) == b.substr(0, primero) &&
               (primero == std::min(a.size(), b.size()) || a[primero] != b[primero]),
           "not the first difference", a, b);
    return 0;
}
