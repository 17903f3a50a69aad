// The class's results as JUnit XML, for a platform that reads test reports.
//
// JUnit XML: <testsuites name="comprobar"> with a <testsuite name="<alumno>/<programa>"> per
// student and program, its report in <system-out>, and a <testcase classname=
// "<alumno>.<programa>" name="<caso>"> per case: a case `mal` holds a <failure> with its
// reason (also when it does not count: the terminal shows it as [MAL] and the program fails);
// any other case that does not count a <skipped>. A program with no cases run is one testcase:
// `compilar` with an <error> and the compiler's lines, `ejecutar` with an <error> and what
// stopped it, or `entregar` with a <failure>: a missing program loses the grade as a wrong
// one does. Characters XML 1.0 forbids become U+FFFD.
#include "casos/reglas.h"
#include "clase/clase.h"
#include "clase/formato.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// The informe's first line, for an attribute that says in short what the body says.
std::string primeraLinea(std::string_view texto, std::string_view siVacio) {
    const std::string_view linea = texto.substr(0, texto.find('\n'));
    return std::string(linea.empty() ? siVacio : linea);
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

}  // namespace comprobar
