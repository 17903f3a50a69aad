// The grading worksheet as Moodle's assignment downloads it: a CSV whose columns its importer
// finds by their names in the platform's language, and whose rows it matches by
// "Participante N" / "Participant N". Its importer reads the last change with PHP's strtotime,
// which reads no Spanish month and takes a time with no zone in the server's: so the cell is
// written in ISO 8601 with its offset, which it reads exactly, whatever the worksheet's
// language and the server's zone.
#include "clase/hoja.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <tuple>

#include "clase/formato.h"
#include "clase/lector_csv.h"
#include "consola.h"
#include "sistema.h"
#include "sistema/rutas.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// leerHoja cuts this mark off before the cells are read, because the first header name would
// otherwise carry three extra bytes and match no column; llenarHoja puts it back when it was
// there.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// A column's name in each of the platform's languages.
struct Nombres {
    std::string_view es, en;
};
// These are compared byte for byte with the header once its outer blanks are gone, so capitals,
// accents and the text in brackets all count.
constexpr Nombres kIdentificador{"Identificador", "Identifier"};
constexpr Nombres kCalificacion{"Calificación", "Grade"};
constexpr Nombres kModificada{"Última modificación (calificación)", "Last modified (grade)"};
constexpr Nombres kComentarios{"Comentarios de retroalimentación", "Feedback comments"};
constexpr Nombres kMaxima{"Calificación máxima", "Maximum grade"};

// The result is a view into the same text, so it lasts only as long as that text does. Only spaces
// and tabs go; text of nothing else ends up empty.
std::string_view sinBlancos(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) {
        t.remove_prefix(1);
    }
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) {
        t.remove_suffix(1);
    }
    return t;
}

// How the worksheet quotes: every field, those with a blank too (as PHP's fputcsv does), or
// only those that must be.
Hoja::Comillas comillasDe(const std::vector<std::vector<CeldaDeHoja>>& filas) {
    // Three facts gathered over every cell, header included: whether all are quoted, whether a
    // blank stands in an unquoted cell, and whether one stands in a cell that had no other reason
    // for quotes.
    bool todas = true, blancoSin = false, blancoCon = false;
    for (const auto& f : filas) {
        for (const auto& c : f) {
            const bool entre = !c.crudo.empty() && c.crudo.front() == '"';
            // An empty cell written without quotes does not count against a sheet that otherwise
            // quotes everything.
            todas = todas && (entre || c.crudo.empty());
            const bool blanco = c.valor.find_first_of(" \t") != std::string::npos;
            blancoSin = blancoSin || (blanco && !entre);
            // A quoted cell that also holds a comma, a quote or a line end proves nothing about
            // blanks, since it needed its quotes anyway.
            blancoCon = blancoCon ||
                        (blanco && entre && c.valor.find_first_of(",\"\r\n") == std::string::npos);
        }
    }
    if (todas) {
        return Hoja::Comillas::todas;
    }
    // One unquoted cell with a blank is enough to rule out quoting for blanks: with "Ana Ruiz"
    // quoted in one row and Ana Ruiz bare in another, the answer is necesarias.
    return blancoCon && !blancoSin ? Hoja::Comillas::conBlancos : Hoja::Comillas::necesarias;
}

// The column named `n` in the header, and whether by its English name.
std::optional<std::size_t> columna(const std::vector<CeldaDeHoja>& cabecera, Nombres n,
                                   bool& enIngles) {
    for (std::size_t i = 0; i < cabecera.size(); ++i) {
        const auto nombre = sinBlancos(cabecera[i].valor);
        if (nombre == n.es || nombre == n.en) {
            // Written only when the column is found; on a miss the caller's flag keeps its earlier
            // value. The first column that matches wins.
            enIngles = nombre == n.en;
            return i;
        }
    }
    return std::nullopt;
}

// The separator and decimals a number as "10,00" or "7.5" shows; nothing for "10" or "-".
std::optional<std::pair<char, int>> estiloDe(std::string_view v) {
    v = sinBlancos(v);
    // The last of the two signs is taken as the decimal one, so "1.000,00" gives a comma and 2
    // decimals.
    const auto sep = v.find_last_of(".,");
    const auto digitos = [](std::string_view d) {
        return !d.empty() && std::all_of(d.begin(), d.end(), [](char c) {
            return (c >= '0' && c <= '9') || c == '.' || c == ',';
        });
    };
    // Refused: no sign at all, one at the very start or end, any character besides digits and the
    // two signs, or more than 5 decimals. That last limit also keeps the power of ten in
    // enNumeroDeHoja small.
    if (sep == std::string_view::npos || sep == 0 || !digitos(v) ||
        v.find_first_not_of("0123456789", sep + 1) != std::string_view::npos ||
        v.size() - sep - 1 > 5 || v.size() == sep + 1) {
        return std::nullopt;
    }
    return std::pair(v[sep], static_cast<int>(v.size() - sep - 1));
}

// The worksheet's way with numbers: what its grades or maximum grades show, else its language's.
void estiloDeNumeros(Hoja& h) {
    // Grades are looked at before maximum grades, and row 0 is skipped as the header. The first
    // cell that shows a style decides for the whole sheet, so the columns must have been found
    // before this runs.
    for (const auto col : {std::optional(h.calificacion), h.maxima}) {
        for (std::size_t f = 1; col && f < h.filas.size(); ++f) {
            if (*col < h.filas[f].size()) {
                if (const auto estilo = estiloDe(h.filas[f][*col].valor)) {
                    std::tie(h.separador, h.decimales) = *estilo;
                    return;
                }
            }
        }
    }
    h.separador = h.enIngles ? '.' : ',';
    h.decimales = 2;
}

}  // namespace

// Works in a fixed order: size, rows, columns, then quoting and number style, which need the rows
// and columns already in place. `problema` must come in empty, because after the rows are read any
// text in it is taken as the reader's failure.
std::optional<Hoja> leerHoja(std::string_view contenido, std::string_view nombre,
                             std::string& problema) {
    Hoja h;
    const std::string dicho = "la hoja «" + visible(nombre) + "» ";
    if (contenido.size() > kHojaMaxima) {
        problema = dicho + "tiene más de " + std::to_string(kHojaMaxima >> 20) + " MiB";
        return std::nullopt;
    }
    h.bom = contenido.starts_with(kBom);
    LectorCsv lector(h.bom ? contenido.substr(kBom.size()) : contenido);
    std::vector<CeldaDeHoja> fila;
    // Runs on across rows, so the reader's limit on cells holds for the whole sheet and not for
    // each row.
    std::size_t celdas = 0;
    while (lector.fila(fila, problema, celdas)) {
        // `fila` can be used again after the move because the reader clears it before filling it.
        h.filas.push_back(std::move(fila));
    }
    if (!problema.empty()) {
        problema = dicho + problema;
        return std::nullopt;
    }
    // A sheet of one line with no end has none to copy, so CR LF is used.
    h.finDeLinea = lector.primerFin().empty() ? "\r\n" : std::string(lector.primerFin());
    h.finAlFinal = lector.terminaConFin();
    const std::vector<CeldaDeHoja> vacia;
    // An empty file gets an empty header, and so is refused below with all three columns named as
    // missing.
    const auto& cabecera = h.filas.empty() ? vacia : h.filas.front();
    std::vector<std::string> faltan;
    bool ingles = false, algunaEnIngles = false;
    // Runs parallel to `nombres`: the column found for name k is stored through pointer k.
    std::array<std::size_t*, 3> donde{&h.identificador, &h.calificacion, &h.modificada};
    std::array<Nombres, 3> nombres{kIdentificador, kCalificacion, kModificada};
    for (std::size_t k = 0; k < 3; ++k) {
        if (const auto i = columna(cabecera, nombres[k], ingles)) {
            *donde[k] = *i;
            // One English name among the three required columns makes the sheet English. The
            // optional columns below reuse `ingles` but come after that is settled, so they do not
            // change it.
            algunaEnIngles = algunaEnIngles || ingles;
        } else {
            faltan.push_back("«" + std::string(nombres[k].es) + "» («" +
                             std::string(nombres[k].en) + "» en inglés)");
        }
    }
    if (!faltan.empty()) {
        std::string lista;
        for (std::size_t k = 0; k < faltan.size(); ++k) {
            // Joins as "A", "A ni B" or "A, B ni C".
            lista += (k == 0 ? "" : k + 1 == faltan.size() ? " ni " : ", ") + faltan[k];
        }
        problema = dicho + "no tiene la columna " + lista +
                   ": no es la hoja de calificaciones que descarga la plataforma, que no la "
                   "aceptaría";
        return std::nullopt;
    }
    h.enIngles = algunaEnIngles;
    h.comentarios = columna(cabecera, kComentarios, ingles);
    h.maxima = columna(cabecera, kMaxima, ingles);
    h.comillas = comillasDe(h.filas);
    estiloDeNumeros(h);
    return h;
}

namespace {

// `nota` with the worksheet's separator and `decimales` decimals.
std::string enNumeroDeHoja(double nota, char separador, int decimales) {
    long long escala = 1;
    for (int i = 0; i < decimales; ++i) {
        escala *= 10;
    }
    // Rounds once, on the scaled whole number, so a carry reaches the integer part: 9.999 with 2
    // decimals becomes 1000 and is written "10,00". Negative, infinite and NaN marks are written
    // as 0.
    const long long n =
        std::isfinite(nota) && nota > 0 ? std::llround(nota * static_cast<double>(escala)) : 0;
    std::string r = std::to_string(n / escala);
    if (decimales > 0) {
        const std::string resto = std::to_string(n % escala);
        r += separador;
        // The zeros ahead of the remainder matter: 7.05 scales to 705, whose remainder "5" must
        // come out as "05".
        r += std::string(static_cast<std::size_t>(decimales) - resto.size(), '0') + resto;
    }
    return r;
}

// The same, with no zeros after the last that says something: "7,5", "10".
std::string enNumeroCorto(double nota, char separador) {
    std::string r = enNumeroDeHoja(nota, separador, 2);
    // Two decimals are always asked for, so the separator is there to stop this loop before it
    // reaches the integer's own zeros: "10,00" becomes "10," and then "10".
    while (r.back() == '0') {
        r.pop_back();
    }
    if (r.back() == separador) {
        r.pop_back();
    }
    return r;
}

// What the comments say: "media: 10 de 10; maxmin: no compila".
std::string comentario(const Hoja& h, const Clase& c, const Alumno& a) {
    std::string r;
    // Stops at the shorter of the two lists, as programs and submissions are paired by position.
    for (std::size_t i = 0; i < c.programas.size() && i < a.entregas.size(); ++i) {
        const Entrega& e = a.entregas[i];
        r += (i == 0 ? "" : "; ") + c.programas[i] + ": ";
        r += e.estado == Entrega::Estado::comprobada
                 ? enNumeroCorto(nota(e, c), h.separador) + " de " +
                       enNumeroCorto(c.sobre, h.separador)
                 : celda(e);
    }
    return r;
}

// A filled cell as the worksheet writes its own, guarded as the class's CSV is.
std::string celdaEscrita(const Hoja& h, std::string_view valor) {
    // Quotes are added only if campoCsv did not put them there, so a field is not wrapped twice.
    std::string r = campoCsv(valor);
    const bool entre = !r.empty() && r.front() == '"';
    const bool blanco = r.find_first_of(" \t") != std::string::npos;
    if (!entre && (h.comillas == Hoja::Comillas::todas ||
                   (h.comillas == Hoja::Comillas::conBlancos && blanco))) {
        r = "\"" + r + "\"";
    }
    return r;
}

// The platform's number in "Participante 12345", without zeros ahead; "" when there is none.
std::string numeroDe(std::string_view celda) {
    celda = sinBlancos(celda);
    const auto fin = celda.find_last_not_of("0123456789");
    // Takes only the digits that end the text: "Participante 0123" gives "123", and "12a" gives
    // "". A number that is all zeros keeps one.
    std::string_view n = fin == std::string_view::npos ? celda : celda.substr(fin + 1);
    while (n.size() > 1 && n.front() == '0') {
        n.remove_prefix(1);
    }
    return std::string(n);
}

}  // namespace

// Goes through the rows in order, starting from each cell's raw bytes and replacing only the cells
// of matched rows. Both sides of the match pass through numeroDe, so words and leading zeros make
// no difference.
std::string llenarHoja(const Hoja& h, const Clase& c, std::string_view ahora,
                       std::vector<std::string>& sinFila) {
    std::vector<bool> conFila(c.alumnos.size(), false);
    std::string r = h.bom ? std::string(kBom) : "";
    for (std::size_t f = 0; f < h.filas.size(); ++f) {
        std::vector<std::string> celdas(h.filas[f].size());
        std::transform(h.filas[f].begin(), h.filas[f].end(), celdas.begin(),
                       [](const CeldaDeHoja& x) { return x.crudo; });
        // The header, a row too short to reach the participant's column and a cell with no number
        // all give "", which skips the search for a student.
        const std::string numero = f > 0 && h.identificador < h.filas[f].size()
                                       ? numeroDe(h.filas[f][h.identificador].valor)
                                       : "";
        for (std::size_t k = 0; k < c.alumnos.size() && !numero.empty(); ++k) {
            const Alumno& a = c.alumnos[k];
            if (numeroDe(a.identificador) != numero) {
                continue;
            }
            conFila[k] = true;
            const std::size_t ancho =
                std::max({h.calificacion, h.modificada, h.comentarios.value_or(0)}) + 1;
            // A row may be shorter than the header. It is widened with empty cells as far as the
            // last column written, and never cut.
            celdas.resize(std::max(celdas.size(), ancho));
            celdas[h.calificacion] =
                celdaEscrita(h, enNumeroDeHoja(notaFinal(c, a), h.separador, h.decimales));
            celdas[h.modificada] = celdaEscrita(h, ahora);
            if (h.comentarios) {
                celdas[*h.comentarios] = celdaEscrita(h, comentario(h, c, a));
            }
            // The first student with the number takes the row; another with the same number is
            // left unmarked and ends up in `sinFila`.
            break;
        }
        for (std::size_t i = 0; i < celdas.size(); ++i) {
            r += (i == 0 ? "" : ",") + celdas[i];
        }
        // The last row gets a line end only if the sheet read had one there.
        if (f + 1 < h.filas.size() || h.finAlFinal) {
            r += h.finDeLinea;
        }
    }
    for (std::size_t k = 0; k < c.alumnos.size(); ++k) {
        // Students whose folder gave no platform number are left out of this list.
        if (!conFila[k] && !c.alumnos[k].identificador.empty()) {
            sinFila.push_back(c.alumnos[k].nombre);
        }
    }
    return r;
}

std::string ahoraParaHoja() {
    using namespace std::chrono;
    // system_clock counts in UTC, which is why the offset at the end can be a fixed +00:00.
    const auto ahora = floor<seconds>(system_clock::now());
    const auto dia = floor<days>(ahora);
    const year_month_day fecha{dia};
    const hh_mm_ss hora{ahora - dia};
    const auto dos = [](long long n) {
        // Appended, not added to a literal: g++ 12 sees an overlap in that which is not there.
        std::string r(n < 10 ? 1 : 0, '0');
        // Pads to two digits, so 9 h 7 min is written "09:07".
        return r.append(std::to_string(n));
    };
    return std::to_string(static_cast<int>(fecha.year())) + "-" +
           dos(static_cast<unsigned>(fecha.month())) + "-" +
           dos(static_cast<unsigned>(fecha.day())) + "T" + dos(hora.hours().count()) + ":" +
           dos(hora.minutes().count()) + ":" + dos(hora.seconds().count()) + "+00:00";
}

std::optional<double> maximaDeHoja(const Hoja& h) {
    // Rows that are too short or show no number are passed over until one can be read.
    for (std::size_t f = 1; h.maxima && f < h.filas.size(); ++f) {
        if (*h.maxima >= h.filas[f].size()) {
            continue;
        }
        // "1.000,00" in Spanish: the other separator groups thousands.
        std::string v;
        for (const char letra : sinBlancos(h.filas[f][*h.maxima].valor)) {
            // from_chars reads only a point as decimal sign, so the sheet's own separator becomes
            // one and the other sign is dropped: "1.000,00" turns into "1000.00". This relies on
            // the separator leerHoja settled.
            if (letra == h.separador) {
                v += '.';
            } else if (letra != (h.separador == ',' ? '.' : ',')) {
                v += letra;
            }
        }
        double n = 0;
        const auto [fin, error] = std::from_chars(v.data(), v.data() + v.size(), n);
        // Keeps out what from_chars would accept but is no plain grade, such as "inf", "1e3" or a
        // negative. The check on `fin` refuses "1.2.3", where reading stops at the second point.
        const bool numero = !v.empty() && v.find_first_not_of("0123456789.") == std::string::npos;
        if (numero && error == std::errc{} && fin == v.data() + v.size() && std::isfinite(n)) {
            return n;
        }
    }
    return std::nullopt;
}

bool tomarHoja(const Opciones& o, const Clase& c, std::optional<Hoja>& hoja,
               std::string& problema) {
    if (!o.hoja) {
        return true;
    }
    std::string contenido;
    const auto leida = cimientos::leerArchivo(*o.hoja, kHojaMaxima, contenido);
    if (leida == cimientos::Lectura::grande) {
        problema = "la hoja «" + visible(*o.hoja) + "» tiene más de " +
                   std::to_string(kHojaMaxima >> 20) + " MiB";
        return false;
    }
    if (leida != cimientos::Lectura::bien) {
        problema = "no se pudo leer la hoja «" + visible(*o.hoja) + "»";
        return false;
    }
    // Rows are matched by the platform's number alone, so with no numbers in the class not one row
    // could be filled.
    if (std::none_of(c.alumnos.begin(), c.alumnos.end(),
                     [](const Alumno& a) { return !a.identificador.empty(); })) {
        problema = "--hoja pide la clase como la descarga la plataforma: ninguna carpeta de «" +
                   visible(c.carpeta) +
                   "» lleva el número del participante (Nombre_12345_assignsubmission_file_)";
        return false;
    }
    hoja = leerHoja(contenido, *o.hoja, problema);
    // When the sheet was refused there is no maximum to compare, and the last line returns false
    // with leerHoja's words in `problema`. A sheet that shows no maximum is accepted.
    const auto maxima = hoja ? maximaDeHoja(*hoja) : std::nullopt;
    // Marks out of 10 taken as out of 100 would all fail: what is uploaded must be on its scale.
    if (maxima && std::abs(*maxima - o.sobre) > 0.005) {
        problema = "la hoja «" + visible(*o.hoja) + "» califica sobre " +
                   enNumeroCorto(*maxima, hoja->separador) + " y la clase sobre " +
                   enNumeroCorto(o.sobre, hoja->separador) + ": da --sobre " +
                   enNumeroCorto(*maxima, '.') + " para que sus notas vayan sobre lo mismo";
        // Comes after the message, which still reads the sheet's separator, and leaves the caller
        // with no sheet after a refusal. The suggested --sobre value is written with a point
        // whatever the sheet uses.
        hoja.reset();
        return false;
    }
    return hoja.has_value();
}

// Needs --hoja-llena to be set, as its value is used without asking.
bool escribirHojaLlena(const Opciones& o, const Hoja& hoja, const Clase& c, std::string& problema) {
    std::vector<std::string> sinFila;
    // `sinFila` is filled while the text to write is being built, so it has its names by the time
    // it is read below.
    if (!escribirArchivo(ruta(*o.hojaLlena), llenarHoja(hoja, c, ahoraParaHoja(), sinFila),
                         problema)) {
        return false;
    }
    consola::escribir("%s", "Escrita " + visible(*o.hojaLlena) +
                                ", la hoja con las notas, para subirla a la plataforma\n");
    // Students with no row are announced but do not make this fail: the sheet is already written.
    if (!sinFila.empty()) {
        std::string lista;
        for (std::size_t k = 0; k < sinFila.size(); ++k) {
            lista += (k == 0 ? "" : ", ") + visible(sinFila[k]);
        }
        consola::escribir(
            "%s", partido("La hoja no tiene fila de " + lista + ": su nota no va en ella.", "  "));
    }
    return true;
}

}  // namespace comprobar
