// The class's results as a CSV, for a grade book.
//
// CSV (RFC 4180, plain UTF-8, CR LF line ends), for a grade book's import: a header
// `identificador,alumno,<programa>,...,total`, then a row per student: the platform's number
// (the name when there is none), the name, each program's mark and the total, as numbers with a
// dot (enNumero). A field holding a
// comma, a quote, a CR or an LF is quoted, its quotes doubled. A field starting with = + - @,
// a tab or a CR is given a leading ' so that a spreadsheet does not run it as a formula.
#include "clase/clase.h"
#include "clase/formato.h"
#include "visible/visible.h"

namespace comprobar {

std::string campoCsv(std::string_view texto) {
    std::string campo = textoLimpio(texto);
    if (!campo.empty() && std::string_view("=+-@\t\r").find(campo[0]) != std::string_view::npos) {
        campo.insert(0, 1, '\'');
    }
    if (campo.find_first_of(",\"\r\n") == std::string::npos) {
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
