// The class's results as a page for a browser, and each student's page of their own.
//
// HTML: one page needing nothing else, not even a connection; cells are coloured by class and
// say their verdict in words too. Anchors are numbered, since folder names can hold anything.
#include <algorithm>
#include <cmath>

#include "clase/clase.h"
#include "clase/formato.h"
#include "clase/resumen.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// The style class an HTML cell is coloured by.
std::string_view estiloDeCelda(const Entrega& e) {
    if (e.estado != Entrega::Estado::comprobada) {
        return nombresDe(e.estado).estilo;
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
           "#resumen figure { display: inline-block; vertical-align: top; margin: 0 1.5em 1em 0;"
           " max-width: 26em; }\n"
           "#resumen figcaption { font-weight: bold; }\n"
           "#resumen ul { padding-left: 1.2em; font-size: 0.9em; }\n"
           // A page is narrower than a screen; a row that did not fit would be cut.
           "@media print { body { margin: 0; } table { font-size: 7.5pt; } }\n"
           "</style>\n"
           "</head>\n"
           "<body>\n" +
           (aviso.empty() ? "" : "<p class=\"error\">" + aviso + "</p>\n");
}

// A checked cell's background by how much passed, from red (none) to green (all): its class
// gives the rest.
std::string fondo(const Entrega& e, const Clase& c) {
    if (e.estado != Entrega::Estado::comprobada) {
        return "";
    }
    const long tono = std::lround(120 * nota(e, c) / c.sobre);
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
        r += "<td class=\"" + std::string(estiloDeCelda(e)) + "\"" + fondo(e, c) + "><a href=\"#" +
             ancla(k, i) + "\">" + marcado(celda(e)) + "</a></td>";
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
             marcado(celda(e)) + "</span> nota " + enNumero(nota(e, c)) + "</summary>\n<div id=\"" +
             ancla(k, i) + "\">\n";
        if (!e.archivo.empty()) {
            r += "<p>Archivo: " + marcado(e.archivo) + "</p>\n";
        }
        if (!e.eleccion.empty()) {
            r += "<p>" + marcado(e.eleccion) + "</p>\n";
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

// How many cases count for each language, where that differs: what the header's words on the
// «cuentan» rows are about.
std::string filasCuentanHtml(const Clase& c) {
    std::string r;
    for (const auto& [fila, cuantos] : filasCuentan(c)) {
        r += "<tr class=\"cuentan\"><th>" + marcado(fila) + "</th>";
        for (const auto n : cuantos) {
            r += "<td>" + std::to_string(n) + "</td>";
        }
        r += "<td></td></tr>\n";
    }
    return r;
}

// Every student's notes in one place, each linked to the student's part.
std::string observacionesEnHtml(const Clase& c) {
    std::string r;
    for (std::size_t k = 0; k < c.alumnos.size(); ++k) {
        for (const auto& n : c.alumnos[k].notas) {
            r += "<li><a href=\"#a" + std::to_string(k) + "\">" +
                 marcado(sinInvisibles(c.alumnos[k].nombre)) + "</a>: " + marcado(n) + "</li>\n";
        }
    }
    return r.empty()
               ? r
               : "<section id=\"observaciones\">\n<h2>Observaciones</h2>\n<ul class=\"notas\">\n" +
                     r + "</ul>\n</section>\n";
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
    r += "<td></td></tr>\n" + filasCuentanHtml(c) + "</tbody>\n</table>\n";
    r += resumenEnHtml(c) + parecidosEnHtml(c) + observacionesEnHtml(c);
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
    r += "<p>" + marcado(comoSeHaceLaNota(c)) +
         " La nota final es la media de las de los programas" +
         (c.pesos.empty() ? std::string() : std::string(", cada una por su peso")) + ".</p>\n";
    r += encabezadoDeTabla(c) + filaDeTabla(c, k) + filasCuentanHtml(c) + "</tbody>\n</table>\n";
    return r + seccionDeAlumno(c, k, true) + "</body>\n</html>\n";
}

}  // namespace comprobar
