// The class's results as a CSV, for a grade book.
//
// CSV (RFC 4180, plain UTF-8, CR LF line ends), for a grade book's import: a header
// `identificador,alumno,<programa>,...,total`, then a row per student: the platform's number
// (the name when there is none), the name, each program's mark and the total, as numbers with a
// dot (enNumero). A text field holding a comma, a semicolon, a quote, a tab or a line end is
// quoted, its quotes doubled. A spreadsheet runs a cell starting with = + - @ (or a tab or a
// CR) as a formula, and one set to another separator (a Spanish locale splits on ';', an
// import may on tabs) or that does not see our quotes starts a cell after any of those
// characters: a ' goes before such a start wherever it is, and before a quote there too, which
// such a split would read as the opening of a quoted cell.
#include "clase/clase.h"
#include "clase/formato.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

bool separa(char c) { return c == ',' || c == ';' || c == '\t' || c == '\r' || c == '\n'; }

bool formula(char c) { return std::string_view("=+-@\t\r").find(c) != std::string_view::npos; }

}  // namespace

std::string campoCsv(std::string_view texto) {
    const std::string limpio = textoLimpio(texto);
    std::string campo;
    for (std::size_t i = 0; i < limpio.size(); ++i) {
        const bool empieza = i == 0 || separa(limpio[i - 1]);
        if (empieza && (formula(limpio[i]) || (i > 0 && limpio[i] == '"'))) {
            campo += '\'';
        }
        campo += limpio[i];
    }
    if (campo.find_first_of(",;\"\t\r\n") == std::string::npos) {
        return campo;
    }
    std::string r = "\"";
    for (const char c : campo) {
        r += c == '"' ? "\"\"" : std::string(1, c);
    }
    return r + "\"";
}

std::string enCsv(const Clase& c) {
    // Unisolated grades are no grades: said before anything, as a row of its own.
    std::string r = c.sinAislamiento.empty() ? "" : campoCsv(c.sinAislamiento) + "\r\n";
    r += "identificador,alumno";
    for (const auto& p : c.programas) {
        r += ',';
        r += campoCsv(p);
    }
    r += ",total\r\n";
    for (const auto& a : c.alumnos) {
        r += campoCsv(sinInvisibles(a.identificador.empty() ? a.nombre : a.identificador));
        r += ',';
        // A bidi control in a folder's name would turn it around: written as the terminal does.
        r += campoCsv(sinInvisibles(a.nombre));
        for (std::size_t i = 0; i < c.programas.size(); ++i) {
            r += ',';
            r += enNumero(nota(entregaDe(a, i), c));
        }
        r += ',';
        r += enNumero(notaFinal(c, a));
        r += "\r\n";
    }
    return r;
}

}  // namespace comprobar
