// The students' pages as files: each named after its student, as every system can name a
// file and as a platform takes feedback files back.
#include <algorithm>

#include "casos/nombres.h"
#include "clase/clase.h"
#include "visible/visible.h"

namespace comprobar {

std::vector<std::pair<std::string, std::string>> informesDeAlumnos(const Clase& c) {
    std::vector<std::pair<std::string, std::string>> r;
    std::vector<std::string> usados;  // in lower case: two names Windows takes for one clash
    for (std::size_t k = 0; k < c.alumnos.size(); ++k) {
        const Alumno& a = c.alumnos[k];
        // Moodle takes feedback files back named as its download names what it gives.
        std::string base = nombreParaTodos(textoLimpio(a.nombre));
        if (!a.identificador.empty()) {
            // Appended, not added to a literal: g++ 12 sees an overlap in that which is not there.
            base.append("_")
                .append(nombreParaTodos(textoLimpio(a.identificador)))
                .append("_assignsubmission_file_informe");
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
