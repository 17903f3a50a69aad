/*
 * Turns the results of a class into marks and into the text of its report. The mark of one program
 * comes from its counted cases, less a part for the uncounted ones that end badly; the final mark
 * is the weighted mean of those, with weights read from a text into the order of the programs. The
 * table sets each student's cells beside that mark, and further blocks tell of similar work and of
 * remarks. Nothing is kept between calls: the marks are worked out anew from the class each time,
 * so every caller gets the same figure for the same data.
 */
#include "clase/clase.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

#include "clase/formato.h"
#include "sistema.h"
#include "sistema/rutas.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// Letters, not bytes: what a column is as wide as.
std::size_t letras(std::string_view texto) {
    // In UTF-8 a byte of the form 10xxxxxx continues a letter already begun, so only the others
    // are counted: "ó" is two bytes and one letter.
    return static_cast<std::size_t>(std::count_if(texto.begin(), texto.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
    }));
}

// The lengths are unsigned: without the min, a text wider than its column would wrap round to a
// huge padding. Such a text comes back as it is.
std::string relleno(const std::string& texto, std::size_t ancho) {
    return texto + std::string(ancho - std::min(ancho, letras(texto)), ' ');
}

}  // namespace

// `problema` is written only on failure; on success it keeps whatever it held.
bool escribirArchivo(const std::filesystem::path& ruta, std::string_view contenido,
                     std::string& problema) {
    if (!cimientos::escribirArchivo(enUtf8(ruta), contenido)) {
        problema = "no se pudo escribir «" + visible(enUtf8(ruta)) + "»";
        return false;
    }
    return true;
}

namespace {

// Whether the table says the counts of a language: one handed in, or all when none is said.
std::array<bool, 3> lenguajesDichos(const Clase& c) {
    const bool todos = !c.hayC && !c.hayCxx && !c.hayOtro;
    return {todos || c.hayC, todos || c.hayCxx, todos || c.hayOtro};
}

}  // namespace

// Compares, program by program, the counts of the languages the table says. With C and C++ handed
// in, counts of 10, 12 and 9 differ because of 10 and 12; the 9 is not looked at. With a single
// language said there is nothing to compare, so the answer is false.
bool difierenPorLenguaje(const Clase& c) {
    const auto dichos = lenguajesDichos(c);
    return std::any_of(c.contados.begin(), c.contados.end(), [&](const Cuentan& n) {
        std::optional<std::size_t> visto;
        const std::size_t cuantos[] = {n.c, n.cxx, n.otro};
        for (std::size_t i = 0; i < 3; ++i) {
            if (dichos[i] && visto && *visto != cuantos[i]) {
                return true;
            }
            // Keeps the first count said; the later ones are compared with that one.
            visto = dichos[i] && !visto ? std::optional(cuantos[i]) : visto;
        }
        return false;
    });
}

// The mark of one program, from 0 up. With `sobre` 10, four counted cases, two right and one
// failed with a credit of 0.75, the base is 10 × 2.75 / 4 = 6.875, before taking off for the
// uncounted cases. Work that was not checked gets 0, whatever the reason.
double nota(const Entrega& e, const Clase& c) {
    if (e.estado != Entrega::Estado::comprobada) {
        return 0;
    }
    // The cell's N and M, and the part of its credit each failed case keeps: none when its
    // kind is not said.
    double valen = static_cast<double>(e.bien);
    std::size_t porSuFin = 0, malos = 0;
    for (const auto& caso : e.casos) {
        if (caso.contado) {
            const bool dicho =
                caso.veredicto == Veredicto::mal && caso.diferencia != Diferencia::ninguna;
            // A case that came out right adds nothing here, since `e.bien` already holds it.
            valen += dicho ? credito(caso.diferencia, c.creditos) : 0.0;
        } else if (caso.veredicto != Veredicto::deC) {
            // Cases with the verdict `deC` stay out of both numbers, so they neither cost anything
            // nor dilute the cost of the others.
            ++porSuFin;
            malos += caso.terminoMal ? 1U : 0U;
        }
    }
    // With no counted case there is nothing to divide by, and the work starts from the full mark.
    const double base =
        e.contados == 0 ? c.sobre : c.sobre * valen / static_cast<double>(e.contados);
    // In proportion: one bad ending among four uncounted cases takes off a quarter of the most
    // that can be lost.
    const double fines = porSuFin == 0 ? 0
                                       : c.sobre * kParteDeLosFines * static_cast<double>(malos) /
                                             static_cast<double>(porSuFin);
    // The deduction does not depend on the base, so it can exceed it; the mark stops at 0.
    return std::max(0.0, base - fines);
}

namespace {

// A number as a Spanish sentence writes it: "0,75", "10".
std::string conComa(double n) {
    std::string r = enNumero(n);
    std::replace(r.begin(), r.end(), '.', ',');
    return r;
}

}  // namespace

// Tells in words the sum that `nota` does, with the class's own figures. A change to the formula
// there has to be made in this sentence too, or students are told a rule that is not applied.
std::string comoSeHaceLaNota(const Clase& c) {
    return "La nota de cada programa es " + conComa(c.sobre) +
           " × C / M, con M los casos que cuentan y C lo que valen: 1 el que sale igual, " +
           conComa(c.creditos.forma) +
           " el que solo difiere en la forma (tildes, mayúsculas, blancos, finales de línea o la "
           "codificación), " +
           conComa(c.creditos.tarde) +
           " el que sale igual pero muestra una pregunta después de leer su respuesta, 0 los "
           "demás; menos hasta " +
           conComa(c.sobre * kParteDeLosFines) +
           " puntos, en proporción, por los casos que no cuentan (elecciones, apartados con "
           "--sin) y terminan mal.";
}

// Weighted mean over the class's programs: marks 9 and 6 with weights 2 and 1 give (18 + 6) / 3 =
// 8. A program with no entry in the student's list still adds its weight, so it counts as a 0. If
// all weights are 0 the mark is 0, not a division by zero.
double notaFinal(const Clase& c, const Alumno& a) {
    double suma = 0, pesos = 0;
    for (std::size_t i = 0; i < c.programas.size(); ++i) {
        // Programs beyond the end of the weights weigh 1, so an empty list gives the plain mean.
        const double suyo = i < c.pesos.size() ? c.pesos[i] : 1.0;
        pesos += suyo;
        if (i < a.entregas.size()) {
            suma += suyo * nota(a.entregas[i], c);
        }
    }
    return pesos > 0 ? suma / pesos : 0;
}

// At most two decimals, with a point and no trailing zeros: 7.5 gives "7.5", 10 gives "10".
// Negative, infinite and NaN values give "0".
std::string enNumero(double nota) {
    const long long centesimas = std::isfinite(nota) && nota > 0 ? std::llround(nota * 100) : 0;
    std::string r = std::to_string(centesimas / 100);
    const long long resto = centesimas % 100;
    if (resto != 0) {
        // Appended, not added to a literal: g++ 12 sees an overlap in that which is not there.
        r.push_back('.');
        // The tens digit is written even when it is 0: 7.05 is 705 hundredths, rest 5, and must
        // read "7.05", not "7.5".
        r.push_back(static_cast<char>('0' + resto / 10));
        if (resto % 10 != 0) {
            r.push_back(static_cast<char>('0' + resto % 10));
        }
    }
    return r;
}

namespace {

// The carriage return is among the blanks so that lines ended in CR LF leave no stray byte on a
// weight.
std::string_view sinBlancos(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r')) {
        t.remove_prefix(1);
    }
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) {
        t.remove_suffix(1);
    }
    return t;
}

// The entries of a weights' text, comments left out.
std::vector<std::string_view> entradas(std::string_view texto) {
    std::vector<std::string_view> r;
    std::size_t inicio = 0;
    bool comentario = false;
    // Goes one step past the end, where a line end is made up, so that a last entry without one is
    // closed too.
    for (std::size_t i = 0; i <= texto.size(); ++i) {
        const char c = i < texto.size() ? texto[i] : '\n';
        // A comma with a digit after it is a decimal comma: "a=1,5" is one entry, "a=1,b=2" is
        // two.
        const bool coma =
            c == ',' && (i + 1 >= texto.size() || texto[i + 1] < '0' || texto[i + 1] > '9');
        if (c == '#') {
            comentario = true;
        }
        if (c == '\n' || c == ';' || (coma && !comentario)) {
            const auto fin = comentario ? texto.find('#', inicio) : i;
            if (const auto e = sinBlancos(texto.substr(inicio, std::min(fin, i) - inicio));
                !e.empty()) {
                r.push_back(e);
            }
            inicio = i + 1;
            comentario = comentario && c != '\n';
        }
    }
    return r;
}

}  // namespace

// The weights come back in the order of `programas`, which is how `notaFinal` reads them. A
// program not named weighs 1, and one named twice keeps its last weight. The first bad entry ends
// the reading with `problema` set.
std::optional<std::vector<double>> leerPesos(std::string_view texto,
                                             const std::vector<std::string>& programas,
                                             const std::vector<std::string>& conocidos,
                                             std::string& problema) {
    std::vector<double> r(programas.size(), 1.0);
    for (const auto e : entradas(texto)) {
        const auto igual = e.find('=');
        const std::string programa(sinBlancos(e.substr(0, std::min(igual, e.size()))));
        std::string valor(igual == std::string_view::npos ? "" : sinBlancos(e.substr(igual + 1)));
        // `from_chars` takes only a point as decimal mark, whatever the locale, so "1,5" is read
        // as "1.5".
        std::replace(valor.begin(), valor.end(), ',', '.');
        double dado = -1;
        const auto [fin, error] = std::from_chars(valor.data(), valor.data() + valor.size(), dado);
        // The whole value must be used up, so "2x" is refused. `from_chars` also accepts "nan" and
        // "inf": the negated comparison catches the first and `isfinite` the second.
        if (igual == std::string_view::npos || error != std::errc{} ||
            fin != valor.data() + valor.size() || !(dado >= 0) || !std::isfinite(dado)) {
            problema =
                "--pesos: «" + visible(e) + "» no es «programa=peso», con un peso de 0 o más";
            return std::nullopt;
        }
        if (std::find(conocidos.begin(), conocidos.end(), programa) == conocidos.end()) {
            problema = "--pesos: no hay casos de «" + visible(programa) +
                       "»; «comprobar --lista» dice los programas";
            return std::nullopt;
        }
        // A known program that is not in `programas` is passed over without complaint, so one text
        // of weights serves for a run with fewer programs.
        const auto i = std::find(programas.begin(), programas.end(), programa);
        if (i != programas.end()) {
            r[static_cast<std::size_t>(i - programas.begin())] = dado;
        }
    }
    return r;
}

std::string celda(const Entrega& e) {
    // Which of several copies, said where the mark is read: a mark of the wrong copy is seen.
    if (e.estado == Entrega::Estado::noEntregada && !e.eleccion.empty()) {
        return "no se sabe cuál";
    }
    const std::string copia = e.eleccion.empty() ? "" : " (" + visible(e.archivo) + ")";
    if (e.estado != Entrega::Estado::comprobada) {
        return std::string(nombresDe(e.estado).celda) + copia;
    }
    return std::to_string(e.bien) + "/" + std::to_string(e.contados) +
           (e.terminoMal ? " ERROR" : "") + copia;
}

// One row for each language said, its numbers in the order of `c.contados`; no rows at all when
// the languages agree.
std::vector<std::pair<std::string, std::vector<std::size_t>>> filasCuentan(const Clase& c) {
    // How many count for each language, where that differs: else each cell's M says it.
    const std::pair<std::string_view, std::size_t Cuentan::*> kLenguajes[] = {
        {"cuentan C", &Cuentan::c},
        {"cuentan C++", &Cuentan::cxx},
        {"cuentan otros", &Cuentan::otro}};
    const auto dichos = lenguajesDichos(c);
    std::vector<std::pair<std::string, std::vector<std::size_t>>> r;
    for (std::size_t l = 0; l < 3 && difierenPorLenguaje(c); ++l) {
        if (dichos[l]) {
            const auto& [fila, cuantos] = kLenguajes[l];
            r.emplace_back(std::string(fila), std::vector<std::size_t>());
            for (const auto& n : c.contados) {
                r.back().second.push_back(n.*cuantos);
            }
        }
    }
    return r;
}

// All rows are gathered before any is written, since a column's width depends on every one of
// them. Rows may be shorter than the header: "pasan" and the language rows have nothing under
// "nota".
std::string tablaDeClase(const Clase& c) {
    // Names as they would read in a terminal, the widest of each column deciding its width.
    std::vector<std::vector<std::string>> filas;
    filas.push_back({"alumno"});
    for (const auto& p : c.programas) {
        filas.back().push_back(visible(p));
    }
    filas.back().emplace_back("nota");
    for (const auto& a : c.alumnos) {
        filas.push_back({visible(a.nombre)});
        for (const auto& e : a.entregas) {
            filas.back().push_back(celda(e));
        }
        filas.back().push_back(enNumero(notaFinal(c, a)));
    }
    filas.push_back({"pasan"});
    for (std::size_t i = 0; i < c.programas.size(); ++i) {
        // Read without a bounds check, unlike in `notaFinal`: each student needs one entry per
        // program, in the order of `c.programas`.
        const auto pasan = std::count_if(c.alumnos.begin(), c.alumnos.end(),
                                         [&](const Alumno& a) { return a.entregas[i].paso(); });
        filas.back().push_back(std::to_string(pasan) + " de " + std::to_string(c.alumnos.size()));
    }
    for (const auto& [fila, cuantos] : filasCuentan(c)) {
        filas.push_back({fila});
        for (const auto n : cuantos) {
            filas.back().push_back(std::to_string(n));
        }
    }
    // Two more than the programs: the student's name before them and the mark after.
    std::vector<std::size_t> anchos(c.programas.size() + 2, 0);
    for (const auto& f : filas) {
        for (std::size_t i = 0; i < f.size(); ++i) {
            anchos[i] = std::max(anchos[i], letras(f[i]));
        }
    }
    std::string r;
    for (const auto& f : filas) {
        std::string linea;
        for (std::size_t i = 0; i < f.size(); ++i) {
            linea += (i == 0 ? "" : "  ") + relleno(f[i], anchos[i]);
        }
        // The last cell was padded like the others; its blanks are taken off so that lines do not
        // end in spaces.
        while (!linea.empty() && linea.back() == ' ') {
            linea.pop_back();
        }
        r += linea + "\n";
    }
    return r;
}

namespace {

// Identical only for the same bytes: a comparer that reads words says 100 % of two files that
// differ in an accent.
std::string comoDeIguales(const Parecido& p) {
    if (p.identicos) {
        return "idénticos";
    }
    return std::to_string(p.porcentaje) + " % igual" +
           (p.porcentaje >= 100 ? ", no idénticos" : "");
}

}  // namespace

// `programa`, `alumno` and `otro` are places in the class's lists, so those lists must not be
// reordered once the pairs are found. With no pairs and no reason to give, the text is empty and
// the heading is left out.
std::string parecidosDeClase(const Clase& c) {
    std::string pares;
    for (const auto& p : c.parecidos) {
        pares += partido("  " + visible(c.programas[p.programa]) + ": " +
                             visible(c.alumnos[p.alumno].nombre) + " y " +
                             visible(c.alumnos[p.otro].nombre) + ", " + comoDeIguales(p),
                         "    ");
    }
    // Without the comparer, the identical ones found are said all the same.
    const std::string porQue = c.parecidosBuscados || c.sinParecidos.empty()
                                   ? ""
                                   : partido("No se buscaron copias: " + c.sinParecidos + ".", "");
    return porQue + (pares.empty()
                         ? ""
                         : "Entregas muy parecidas (una pista, no cambia la nota):\n" + pares);
}

// Remarks follow the order of the students, and the heading appears only when there is at least
// one.
std::string notasDeClase(const Clase& c) {
    std::string r;
    for (const auto& a : c.alumnos) {
        for (const auto& n : a.notas) {
            r += partido("  " + visible(a.nombre) + ": " + n, "      ");
        }
    }
    return r.empty() ? r : "Observaciones:\n" + r;
}

}  // namespace comprobar
