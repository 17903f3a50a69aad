// The class's results as files: a grade book's CSV, JSON, JUnit XML and a page for a browser.
//
// Student folder names are bytes as the system gave them; every file turns what is not UTF-8
// in them into U+FFFD, and all but the JSON (which escapes them) control characters other than
// tab and line ends too. Invisible characters in them (bidi controls, zero-width ones) are
// written \u{HHHH} as the terminal writes them; the JSON writes all but ASCII as \uHHHH.
// `razon` and `informe` are already in visible form. When the programs ran without isolation,
// each file says so first: a CSV row of its own, a JSON field "aislamiento", an XML comment, a
// paragraph above the page's heading.
//
// CSV (RFC 4180, plain UTF-8, CR LF line ends), for a grade book's import: a header
// `identificador,alumno,<programa>,...,total`, then a row per student: the platform's number
// (the name when there is none), the name, each program's mark and the total, as numbers with a
// dot (enNumero). A field holding a
// comma, a quote, a CR or an LF is quoted, its quotes doubled. A field starting with = + - @,
// a tab or a CR is given a leading ' so that a spreadsheet does not run it as a formula.
//
// JSON:
//   {"formato": "comprobar-clase", "version": 1,
//    "carpeta": the class folder as given,
//    "programas": [the programs, in the table's order],
//    "parecidos_buscados": whether copies were looked for with similarity-tester (else only
//                          byte for byte), "parecidos": [{"programa", "alumnos": [two names],
//                          "porcentaje": how alike, 100 for the same bytes}],
//    "sobre": the best mark, "pesos": {"<programa>": its weight in the total},
//    "cuentan": {"<programa>": {"c", "c++", "otro": the cases that count for each language}},
//    "alumnos": [{"nombre": the student's folder,
//                 "programas": {"<programa>": {
//                     "estado": "comprobada" | "no_entregada" | "no_compila" | "error",
//                     "nota": its mark (nota), two decimals at most,
//                     "archivo": the file handed in ("" when none),
//                     "celda": the table's cell, "N/M", "N/M ERROR", "no compila", ...,
//                     "bien": N, "cuentan": M, the cases right and those that count,
//                     "termino_mal": whether some case ended by a signal, an exception or
//                                    the time limit,
//                     "paso": whether every counted case passed and nothing ended badly,
//                     "informe": the report as the terminal shows it; for no_compila, the
//                                compiler's first lines; for error, what stopped it,
//                     "avisos": what the compiler said of a source that compiled ("" if
//                               nothing),
//                     "casos": [{"nombre", "veredicto": "bien" | "mal" | "eleccion" | "de_c"
//                                | "aparte", "razon", "cuenta": bool, "segundos": number}]
//                                ([] unless comprobada)}}}]}
//   Every field is always there, whatever the state.
//
// JUnit XML: <testsuites name="comprobar"> with a <testsuite name="<alumno>/<programa>"> per
// student and program, its report in <system-out>, and a <testcase classname=
// "<alumno>.<programa>" name="<caso>"> per case: a case `mal` holds a <failure> with its
// reason (also when it does not count: the terminal shows it as [MAL] and the program fails);
// any other case that does not count a <skipped>. A program with no cases run is one testcase:
// `compilar` with an <error> and the compiler's lines, `ejecutar` with an <error> and what
// stopped it, or `entregar` with a <failure>: a missing program loses the grade as a wrong
// one does. Characters XML 1.0 forbids become U+FFFD.
//
// HTML: one page needing nothing else, not even a connection; cells are coloured by class and
// say their verdict in words too. Anchors are numbered, since folder names can hold anything.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>

#include "casos/reglas.h"
#include "clase/clase.h"
#include "utf8.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

using nlohmann::json;

constexpr std::string_view kReemplazo = "\xEF\xBF\xBD";  // U+FFFD

// The cases of `e`, as the class's file gives them.
json casosEnJson(const Entrega& e) {
    json casos = json::array();
    std::transform(e.casos.begin(), e.casos.end(), std::back_inserter(casos),
                   [](const CasoDeClase& c) -> json {
                       return {{"nombre", c.nombre},
                               {"veredicto", nombreDeVeredicto(c.veredicto)},
                               {"razon", c.razon},
                               {"cuenta", c.contado},
                               {"segundos", c.segundos}};
                   });
    return casos;
}

// A student's entry for the i-th program; a student short of entries has not handed them in.
const Entrega& entregaDe(const Alumno& a, std::size_t i) {
    static const Entrega ninguna{};
    return i < a.entregas.size() ? a.entregas[i] : ninguna;
}

// For HTML and XML alike. In an attribute, tabs and line ends are written as references, which
// a parser would otherwise turn into blanks.
std::string marcado(std::string_view texto, bool atributo = false) {
    std::string r;
    for (const char c : textoLimpio(texto)) {
        switch (c) {
            case '&':
                r += "&amp;";
                break;
            case '<':
                r += "&lt;";
                break;
            case '>':
                r += "&gt;";  // so no "]]>" is ever written
                break;
            case '"':
                r += "&quot;";
                break;
            case '\'':
                r += "&#39;";
                break;
            case '\t':
                r += atributo ? "&#9;" : "\t";
                break;
            case '\n':
                r += atributo ? "&#10;" : "\n";
                break;
            case '\r':
                // A bare CR in text would reach a reader as LF.
                r += "&#13;";
                break;
            default:
                r += c;
        }
    }
    return r;
}

}  // namespace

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

namespace {

std::string_view nombreDeEstado(Entrega::Estado e) {
    switch (e) {
        case Entrega::Estado::comprobada:
            return "comprobada";
        case Entrega::Estado::noEntregada:
            return "no_entregada";
        case Entrega::Estado::noCompila:
            return "no_compila";
        case Entrega::Estado::error:
            return "error";
    }
    return "error";
}

double segundosDe(const Entrega& e) {
    double total = 0;
    for (const auto& caso : e.casos) {
        if (std::isfinite(caso.segundos) && caso.segundos > 0) {
            total += caso.segundos;
        }
    }
    return total;
}

// The informe's first line, for an attribute that says in short what the body says.
std::string primeraLinea(std::string_view texto, std::string_view siVacio) {
    const std::string_view linea = texto.substr(0, texto.find('\n'));
    return std::string(linea.empty() ? siVacio : linea);
}

// The style class an HTML cell is coloured by.
std::string_view estiloDeCelda(const Entrega& e) {
    switch (e.estado) {
        case Entrega::Estado::noEntregada:
            return "no-entregado";
        case Entrega::Estado::noCompila:
            return "no-compila";
        case Entrega::Estado::error:
            return "error";
        case Entrega::Estado::comprobada:
            break;
    }
    if (e.terminoMal) {
        return "error";
    }
    return e.paso() ? "paso" : "falla";
}

std::string ancla(std::size_t alumno, std::size_t programa) {
    // Appended, not added to a literal: g++ 12 sees an overlap in that which is not there.
    std::string r(1, 'a');
    r.append(std::to_string(alumno)).append("-p").append(std::to_string(programa));
    return r;
}

json pesosEnJson(const Clase& c) {
    json r = json::object();
    for (std::size_t i = 0; i < c.programas.size(); ++i) {
        r[c.programas[i]] = i < c.pesos.size() ? c.pesos[i] : 1.0;
    }
    return r;
}

json parecidosEnJson(const Clase& c) {
    json r = json::array();
    std::transform(
        c.parecidos.begin(), c.parecidos.end(), std::back_inserter(r), [&](const Parecido& p) {
            return json{{"programa", c.programas[p.programa]},
                        {"alumnos", {c.alumnos[p.alumno].nombre, c.alumnos[p.otro].nombre}},
                        {"porcentaje", p.porcentaje}};
        });
    return r;
}

json cuentanEnJson(const Clase& c) {
    json r = json::object();
    for (std::size_t i = 0; i < c.programas.size() && i < c.contados.size(); ++i) {
        r[c.programas[i]] = {
            {"c", c.contados[i].c}, {"c++", c.contados[i].cxx}, {"otro", c.contados[i].otro}};
    }
    return r;
}

// A <testsuite> in the making: its <testcase> elements and its counts.
struct SuiteJunit {
    std::string alumnoYPrograma;  // its testcases' classname, escaped
    std::string casos;
    std::size_t pruebas = 0, fallos = 0, errores = 0, saltados = 0;
};

// A program with no cases run is one testcase, which says why.
void casoUnico(SuiteJunit& s, const Entrega& e) {
    const auto unico = [&](std::string_view nombre, const std::string& cuerpo) {
        s.pruebas = 1;
        s.casos += "    <testcase classname=\"" + s.alumnoYPrograma + "\" name=\"" +
                   std::string(nombre) + "\" time=\"0.000\">\n      " + cuerpo +
                   "\n    </testcase>\n";
    };
    switch (e.estado) {
        case Entrega::Estado::noEntregada:
            s.fallos = 1;
            unico("entregar", "<failure message=\"no entregado\"/>");
            break;
        case Entrega::Estado::noCompila:
            s.errores = 1;
            unico("compilar", "<error message=\"no compila\">" + marcado(e.informe) + "</error>");
            break;
        case Entrega::Estado::error:
            s.errores = 1;
            unico("ejecutar", "<error message=\"" +
                                  marcado(primeraLinea(e.informe, "ERROR"), true) + "\">" +
                                  marcado(e.informe) + "</error>");
            break;
        case Entrega::Estado::comprobada:
            break;
    }
}

// A case run: a failure when it is `mal` (also when it does not count), skipped when it does
// not count, else passed.
void casoCorrido(SuiteJunit& s, const CasoDeClase& caso) {
    ++s.pruebas;
    s.casos += "    <testcase classname=\"" + s.alumnoYPrograma + "\" name=\"" +
               marcado(caso.nombre, true) + "\" time=\"" + segundosConPunto(caso.segundos) + "\"";
    const std::string razon = marcado(caso.razon, true);
    if (caso.veredicto == Veredicto::mal) {
        ++s.fallos;
        s.casos += ">\n      <failure message=\"" + razon + "\">" + marcado(caso.razon) +
                   "</failure>\n    </testcase>\n";
    } else if (!caso.contado) {
        ++s.saltados;
        s.casos += ">\n      <skipped message=\"" + razon + "\"/>\n    </testcase>\n";
    } else {
        s.casos += "/>\n";
    }
}

}  // namespace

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
            r += enNumero(nota(entregaDe(a, i), c.sobre));
        }
        r += ',';
        r += enNumero(notaFinal(c, a));
        r += "\r\n";
    }
    return r;
}

std::string textoLimpio(std::string_view texto) {
    std::string r;
    r.reserve(texto.size());
    while (!texto.empty()) {
        const char c = texto[0];
        if (c == '\t' || c == '\n' || c == '\r') {
            r += c;
            texto.remove_prefix(1);
            continue;
        }
        if (const std::size_t control = cimientos::largoControl(texto); control > 0) {
            r += kReemplazo;
            texto.remove_prefix(control);
            continue;
        }
        const std::size_t largo = cimientos::largoUtf8(texto);
        if (largo == 0) {
            r += kReemplazo;
            texto.remove_prefix(1);
            continue;
        }
        const char32_t punto = cimientos::puntoUtf8(texto, largo);
        if (punto == 0xFFFE || punto == 0xFFFF) {
            r += kReemplazo;
        } else {
            r.append(texto.substr(0, largo));
        }
        texto.remove_prefix(largo);
    }
    return r;
}

std::string segundosConPunto(double s) {
    const long long ms = std::isfinite(s) && s > 0 ? std::llround(s * 1000) : 0;
    const std::string milesimas = std::to_string(ms % 1000);
    return std::to_string(ms / 1000) + "." + std::string(3 - milesimas.size(), '0') + milesimas;
}

std::string enJsonDeClase(const Clase& c) {
    json alumnos = json::array();
    for (const auto& a : c.alumnos) {
        json programas = json::object();
        for (std::size_t i = 0; i < c.programas.size(); ++i) {
            const Entrega& e = entregaDe(a, i);
            programas[c.programas[i]] = {{"estado", nombreDeEstado(e.estado)},
                                         {"nota", std::round(nota(e, c.sobre) * 100) / 100},
                                         {"archivo", e.archivo},
                                         {"celda", celda(e)},
                                         {"bien", e.bien},
                                         {"cuentan", e.contados},
                                         {"termino_mal", e.terminoMal},
                                         {"paso", e.paso()},
                                         {"informe", e.informe},
                                         {"avisos", e.avisos},
                                         {"casos", casosEnJson(e)}};
        }
        alumnos.push_back({{"nombre", a.nombre},
                           {"nota", std::round(notaFinal(c, a) * 100) / 100},
                           {"identificador", a.identificador},
                           {"notas", a.notas},
                           {"programas", std::move(programas)}});
    }
    json todo = {{"formato", "comprobar-clase"},
                 {"version", 1},
                 {"carpeta", c.carpeta},
                 {"programas", c.programas},
                 {"parecidos_buscados", c.parecidosBuscados},
                 {"parecidos", parecidosEnJson(c)},
                 {"sobre", c.sobre},
                 {"pesos", pesosEnJson(c)},
                 {"cuentan", cuentanEnJson(c)},
                 {"alumnos", std::move(alumnos)}};
    if (!c.sinAislamiento.empty()) {
        todo["aislamiento"] = c.sinAislamiento;  // first, as keys go in order
    }
    // Folder names need not be UTF-8: such bytes are replaced rather than refused. All but
    // ASCII escaped, so that a name with a bidi control reads as it is in any viewer.
    return todo.dump(2, ' ', true, json::error_handler_t::replace) + "\n";
}

std::string enJunit(const Clase& c) {
    std::size_t pruebas = 0, fallos = 0, errores = 0;
    double total = 0;
    std::string suites;
    for (const auto& a : c.alumnos) {
        for (std::size_t i = 0; i < c.programas.size(); ++i) {
            const Entrega& e = entregaDe(a, i);
            SuiteJunit s{marcado(sinInvisibles(a.nombre) + "." + c.programas[i], true), {}};
            if (e.estado == Entrega::Estado::comprobada) {
                for (const auto& caso : e.casos) {
                    casoCorrido(s, caso);
                }
            } else {
                casoUnico(s, e);
            }
            const double tiempo = segundosDe(e);
            pruebas += s.pruebas;
            fallos += s.fallos;
            errores += s.errores;
            total += tiempo;
            suites += "  <testsuite name=\"" +
                      marcado(sinInvisibles(a.nombre) + "/" + c.programas[i], true) +
                      "\" tests=\"" + std::to_string(s.pruebas) + "\" failures=\"" +
                      std::to_string(s.fallos) + "\" errors=\"" + std::to_string(s.errores) +
                      "\" skipped=\"" + std::to_string(s.saltados) + "\" time=\"" +
                      segundosConPunto(tiempo) + "\">\n" + s.casos;
            if (e.estado == Entrega::Estado::comprobada && !e.informe.empty()) {
                suites += "    <system-out>" + marcado(e.informe) + "</system-out>\n";
            }
            suites += "  </testsuite>\n";
        }
    }
    const std::string aviso =
        c.sinAislamiento.empty()
            ? ""
            : "<!-- " + reemplazar(marcado(c.sinAislamiento), "--", "- -") + " -->\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + aviso +
           "<testsuites name=\"comprobar\" tests=\"" + std::to_string(pruebas) + "\" failures=\"" +
           std::to_string(fallos) + "\" errors=\"" + std::to_string(errores) + "\" time=\"" +
           segundosConPunto(total) + "\">\n" + suites + "</testsuites>\n";
}

namespace {

// The page's head, its style, and the start of its body.
std::string cabezaHtml(const std::string& titulo, const std::string& aviso) {
    return "<!DOCTYPE html>\n"
           "<html lang=\"es\">\n"
           "<head>\n"
           "<meta charset=\"utf-8\">\n"
           // Nothing but the page's own style may load, whatever a text in it says.
           "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
           "'unsafe-inline'\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>" +
           titulo +
           "</title>\n"
           "<style>\n"
           "@page { size: A4 landscape; margin: 1cm; }\n"
           "body { font-family: sans-serif; margin: 1em; color: #111; background: #fff; }\n"
           "pre { white-space: pre-wrap; overflow-wrap: anywhere; font-size: 0.9em;"
           " background: #f4f4f4; padding: 0.5em; }\n"
           "table { border-collapse: collapse; font-size: 0.9em; }\n"
           "th, td { border: 1px solid #999; padding: 0.2em 0.5em; white-space: nowrap; }\n"
           "th { background: #e8e8e8; text-align: left; }\n"
           "td a { color: inherit; text-decoration: none; display: block; }\n"
           "th a { color: inherit; }\n"
           ".paso { background: #c8f0c8; }\n"
           ".falla { background: #f6c6c0; }\n"
           ".error { background: #f0a040; color: #400; font-weight: bold; }\n"
           ".no-compila { background: #d8c8e8; }\n"
           ".no-entregado { background: #ddd; color: #444; }\n"
           "td.nota { text-align: right; font-weight: bold; }\n"
           "tr.pasan td, tr.pasan th { font-weight: bold; border-top: 2px solid #333; }\n"
           "details { margin: 0.3em 0; }\n"
           "summary { cursor: pointer; }\n"
           "summary span { padding: 0 0.4em; }\n"
           "details:has(> div:target) { outline: 2px solid #36c; }\n"
           "thead th { white-space: normal; vertical-align: bottom; }\n"
           // A page is narrower than a screen; a row that did not fit would be cut.
           "@media print { body { margin: 0; } table { font-size: 7.5pt; } }\n"
           "</style>\n"
           "</head>\n"
           "<body>\n" +
           (aviso.empty() ? "" : "<p class=\"error\">" + aviso + "</p>\n");
}

// A checked cell's background by how much passed, from red (none) to green (all): its class
// gives the rest.
std::string fondo(const Entrega& e, double sobre) {
    if (e.estado != Entrega::Estado::comprobada) {
        return "";
    }
    const long tono = std::lround(120 * nota(e, sobre) / sobre);
    return " style=\"background: hsl(" + std::to_string(tono) + ", 70%, 78%)\"";
}

std::string encabezadoDeTabla(const Clase& c) {
    std::string r = "<table id=\"clase\">\n<thead><tr><th>alumno</th>";
    for (const auto& p : c.programas) {
        // A long name may break after its underscores rather than widen the whole table.
        std::string nombre;
        for (const char letra : marcado(p)) {
            nombre += letra;
            if (letra == '_') {
                nombre += "<wbr>";
            }
        }
        r += "<th>" + nombre + "</th>";
    }
    return r + "<th>nota</th></tr></thead>\n<tbody>\n";
}

std::string filaDeTabla(const Clase& c, std::size_t k) {
    const Alumno& a = c.alumnos[k];
    std::string r = "<tr><th><a href=\"#a" + std::to_string(k) + "\">" +
                    marcado(sinInvisibles(a.nombre)) + "</a></th>";
    for (std::size_t i = 0; i < c.programas.size(); ++i) {
        const Entrega& e = entregaDe(a, i);
        r += "<td class=\"" + std::string(estiloDeCelda(e)) + "\"" + fondo(e, c.sobre) +
             "><a href=\"#" + ancla(k, i) + "\">" + marcado(celda(e)) + "</a></td>";
    }
    return r + "<td class=\"nota\">" + enNumero(notaFinal(c, a)) + "</td></tr>\n";
}

// A student's notes and a part per program, its report inside; `abiertas`, shown unfolded.
std::string seccionDeAlumno(const Clase& c, std::size_t k, bool abiertas) {
    const Alumno& a = c.alumnos[k];
    std::string r = "<section id=\"a" + std::to_string(k) + "\">\n<h2>" +
                    marcado(sinInvisibles(a.nombre)) + "</h2>\n";
    if (!a.notas.empty()) {
        r += "<ul class=\"notas\">\n";
        for (const auto& n : a.notas) {
            r += "<li>" + marcado(n) + "</li>\n";
        }
        r += "</ul>\n";
    }
    for (std::size_t i = 0; i < c.programas.size(); ++i) {
        const Entrega& e = entregaDe(a, i);
        // The anchor is inside the body: a link to it opens the details, as a link to the
        // details element itself would not.
        r += std::string(abiertas ? "<details open>" : "<details>") + "\n<summary>" +
             marcado(c.programas[i]) + " <span class=\"" + std::string(estiloDeCelda(e)) + "\">" +
             marcado(celda(e)) + "</span> nota " + enNumero(nota(e, c.sobre)) +
             "</summary>\n<div id=\"" + ancla(k, i) + "\">\n";
        if (!e.archivo.empty()) {
            r += "<p>Archivo: " + marcado(e.archivo) + "</p>\n";
        }
        if (!e.avisos.empty()) {
            r += "<p>Avisos del compilador:</p>\n<pre class=\"avisos\">" + marcado(e.avisos) +
                 "</pre>\n";
        }
        if (!e.informe.empty()) {
            r += "<pre>" + marcado(e.informe) + "</pre>\n";
        }
        r += "</div>\n</details>\n";
    }
    return r + "</section>\n";
}

// A name a file can have on every system: what a system refuses or reads otherwise is "_".
std::string nombreDeArchivo(std::string_view nombre) {
    std::string r;
    for (const char letra : textoLimpio(nombre)) {
        const bool mala = static_cast<unsigned char>(letra) < 0x20 ||
                          std::string_view("/\\:*?\"<>|").find(letra) != std::string_view::npos;
        r += mala ? '_' : letra;
    }
    while (!r.empty() && (r.back() == '.' || r.back() == ' ')) {
        r.pop_back();
    }
    return r.empty() || r.front() == '.' ? "_" + r : r;
}

// The copies, a line each, or why they were not looked for.
std::string parecidosEnHtml(const Clase& c) {
    const std::string texto = parecidosDeClase(c);
    return texto.empty() ? "" : "<pre class=\"parecidos\">" + marcado(texto) + "</pre>\n";
}

}  // namespace

std::string enHtml(const Clase& c) {
    const std::string carpeta = marcado(c.carpeta);
    std::string r = cabezaHtml("Clase: " + carpeta, marcado(c.sinAislamiento)) +
                    "<h1>Clase: " + carpeta + "</h1>\n";
    if (!c.cabecera.empty()) {
        r += "<pre class=\"cabecera\">" + marcado(c.cabecera) + "</pre>\n";
    }
    r += encabezadoDeTabla(c);
    for (std::size_t k = 0; k < c.alumnos.size(); ++k) {
        r += filaDeTabla(c, k);
    }
    r += "<tr class=\"pasan\"><th>pasan</th>";
    for (std::size_t i = 0; i < c.programas.size(); ++i) {
        const auto pasan = std::count_if(c.alumnos.begin(), c.alumnos.end(),
                                         [&](const Alumno& a) { return entregaDe(a, i).paso(); });
        r += "<td>" + std::to_string(pasan) + " de " + std::to_string(c.alumnos.size()) + "</td>";
    }
    r += "<td></td></tr>\n</tbody>\n</table>\n";
    r += parecidosEnHtml(c);
    for (std::size_t k = 0; k < c.alumnos.size(); ++k) {
        r += seccionDeAlumno(c, k, false);
    }
    return r + "</body>\n</html>\n";
}

std::string enHtmlDeAlumno(const Clase& c, std::size_t k) {
    const std::string nombre = marcado(sinInvisibles(c.alumnos[k].nombre));
    std::string r = cabezaHtml("Informe: " + nombre, marcado(c.sinAislamiento)) +
                    "<h1>Informe: " + nombre + "</h1>\n";
    if (!c.cabecera.empty()) {
        r += "<pre class=\"cabecera\">" + marcado(c.cabecera) + "</pre>\n";
    }
    r += "<p>La nota de cada programa es " + enNumero(c.sobre) +
         " × N / M: N, los casos iguales; M, los que cuentan y uno más por cada caso que, sin "
         "contar, terminó mal. La nota final es la media de las de los programas" +
         (c.pesos.empty() ? std::string() : std::string(", cada una por su peso")) + ".</p>\n";
    r += encabezadoDeTabla(c) + filaDeTabla(c, k) + "</tbody>\n</table>\n";
    return r + seccionDeAlumno(c, k, true) + "</body>\n</html>\n";
}

std::vector<std::pair<std::string, std::string>> informesDeAlumnos(const Clase& c) {
    std::vector<std::pair<std::string, std::string>> r;
    std::vector<std::string> usados;  // in lower case: two names Windows takes for one clash
    for (std::size_t k = 0; k < c.alumnos.size(); ++k) {
        const Alumno& a = c.alumnos[k];
        // Moodle takes feedback files back named as its download names what it gives.
        std::string base = nombreDeArchivo(a.nombre);
        if (!a.identificador.empty()) {
            base += "_" + nombreDeArchivo(a.identificador) + "_assignsubmission_file_informe";
        }
        std::string nombre = base + ".html";
        for (int n = 2; std::find(usados.begin(), usados.end(), minusculas(nombre)) != usados.end();
             ++n) {
            nombre = base + "-" + std::to_string(n) + ".html";
        }
        usados.push_back(minusculas(nombre));
        r.emplace_back(nombre, enHtmlDeAlumno(c, k));
    }
    return r;
}

}  // namespace comprobar
