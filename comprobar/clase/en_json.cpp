// The class's results as JSON, for a program to read:
//   {"aislamiento": why the programs ran with the teacher's rights, only when they did
//                   (--sin-aislamiento), and then first,
//    "formato": "comprobar-clase", "version": 1,
//    "carpeta": the class folder as given,
//    "programas": [the programs, in the table's order],
//    "parecidos_buscados": whether copies were looked for with similarity-tester (else only
//                          byte for byte), "parecidos": [{"programa", "alumnos": [two names],
//                          "porcentaje": how alike, 100 for the same bytes,
//                          "identicos": whether they are the same bytes}],
//    "sobre": the best mark, "pesos": {"<programa>": its weight in the total},
//    "creditos": {"forma", "tarde": what a case failed only so is worth, 0 to 1},
//    "cuentan": {"<programa>": {"c", "c++", "otro": the cases that count for each language}},
//    "alumnos": [{"nombre": the student's folder, less a platform's part,
//                 "nota": the student's mark (notaFinal), two decimals at most,
//                 "identificador": the platform's number ("" when there is none),
//                 "notas": [a line per file not taken, and why],
//                 "programas": {"<programa>": {
//                     "estado": "comprobada" | "no_entregada" | "no_compila" | "error",
//                     "nota": its mark (nota), two decimals at most,
//                     "archivo": the file handed in ("" when none),
//                     "eleccion": why that file of several copies, or why none ("" when
//                                 there was no choice),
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
//                                | "aparte", "razon", "cuenta": bool, "segundos": number,
//                                "diferencia": a counted case's fault, "forma" | "tarde" |
//                                "distinta", else "ninguna"}]
//                                ([] unless comprobada)}}}]}
//   Every field but "aislamiento" is always there, whatever the state. Folder names need not be
//   UTF-8: such bytes become U+FFFD; all but ASCII is written \uHHHH.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>

#include "clase/clase.h"
#include "clase/formato.h"
#include "clase/protocolo_json.h"

namespace comprobar {

namespace {

using nlohmann::json;

// The cases of `e`, as the class's file gives them.
json casosEnJson(const Entrega& e) {
    json casos = json::array();
    std::transform(e.casos.begin(), e.casos.end(), std::back_inserter(casos),
                   [](const CasoDeClase& c) { return casoEnJson(c, false); });
    return casos;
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
                        {"porcentaje", p.porcentaje},
                        {"identicos", p.identicos}};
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

}  // namespace

std::string enJsonDeClase(const Clase& c) {
    json alumnos = json::array();
    for (const auto& a : c.alumnos) {
        json programas = json::object();
        for (std::size_t i = 0; i < c.programas.size(); ++i) {
            const Entrega& e = entregaDe(a, i);
            programas[c.programas[i]] = {{"estado", nombresDe(e.estado).json},
                                         {"nota", std::round(nota(e, c) * 100) / 100},
                                         {"archivo", e.archivo},
                                         {"eleccion", e.eleccion},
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
                 {"creditos", {{"forma", c.creditos.forma}, {"tarde", c.creditos.tarde}}},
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

}  // namespace comprobar
