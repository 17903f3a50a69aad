/*
 * Packs the students' pages into one zip beside the folder of reports. `retroalimentacion` builds
 * the entries in memory, and `escribirRetroalimentacion` names the zip after the folder, hands
 * them to `escribirZip` and announces the file only once it is written.
 */
#include "clase/retroalimentacion.h"

#include "consola.h"
#include "sistema/rutas.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// A student's name as the first part of Moodle's folder: what would split it or make it no
// folder's name becomes a blank, and the ends are trimmed of what Windows drops.
std::string nombreDeCarpeta(std::string_view nombre) {
    std::string r;
    for (const char letra : textoLimpio(nombre)) {
        // The cast matters: where `char` is signed, the bytes of an accented letter are negative
        // and would pass for control characters.
        const bool mala = static_cast<unsigned char>(letra) < 0x20 ||
                          std::string_view("_/\\:*?\"<>|").find(letra) != std::string_view::npos;
        r += mala ? ' ' : letra;
    }
    // Trimmed after the replacement, since a replaced letter may leave a blank at an end: "Ana_"
    // becomes "Ana " and then "Ana".
    while (!r.empty() && (r.back() == '.' || r.back() == ' ')) {
        r.pop_back();
    }
    while (!r.empty() && (r.front() == '.' || r.front() == ' ' || r.front() == '~')) {
        r.erase(0, 1);
    }
    // Students left with no name share "alumno"; the number that follows it in the folder tells
    // them apart.
    return r.empty() ? "alumno" : r;
}

}  // namespace

std::vector<ArchivoDeZip> retroalimentacion(const Clase& c) {
    std::vector<ArchivoDeZip> r;
    for (std::size_t k = 0; k < c.alumnos.size(); ++k) {
        const Alumno& a = c.alumnos[k];
        if (!a.identificador.empty()) {
            r.push_back({nombreDeCarpeta(a.nombre) + "_" + a.identificador +
                             "_assignfeedback_file_/informe.html",
                         enHtmlDeAlumno(c, k)});
        }
    }
    return r;
}

bool escribirRetroalimentacion(const Clase& c, const std::filesystem::path& carpeta,
                               std::string& problema) {
    const auto archivos = retroalimentacion(c);
    if (archivos.empty()) {
        return true;
    }
    std::string nombre = enUtf8(carpeta);
    // "informes/" must give "informes.zip", not "informes/.zip". A lone "/" is kept.
    while (nombre.size() > 1 && (nombre.back() == '/' || nombre.back() == '\\')) {
        nombre.pop_back();
    }
    nombre += ".zip";
    if (!escribirZip(ruta(nombre), archivos, problema)) {
        return false;
    }
    consola::escribir(
        "%s", partido("Escrito " + visible(nombre) + " (" + std::to_string(archivos.size()) +
                          (archivos.size() == 1 ? " informe" : " informes") +
                          "), para subirlo a la plataforma como varios archivos "
                          "de retroalimentación en un zip",
                      "  "));
    return true;
}

}  // namespace comprobar
