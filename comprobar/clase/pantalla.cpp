/*
 * Turns the state of a class's run into what the teacher reads. The header is built as one string
 * and returned, while the progress line, the closing sections and the messages about files go
 * straight to the console. The progress line rewrites itself in place, so it remembers how wide
 * its last text was. The files are written one after another, and the first failure ends the
 * writing with false, leaving those already written where they are.
 */
#include "clase/pantalla.h"

#include <optional>
#include <utility>
#include <vector>

#include "clase/resumen.h"
#include "clase/retroalimentacion.h"
#include "consola.h"
#include "juicio/presupuesto.h"
#include "sistema/encargo.h"
#include "sistema/maquina.h"
#include "sistema/orden.h"
#include "sistema/rutas.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// What the header says of the results taken from before.
std::string deAntes(const Opciones& o, const Memoria& m, std::size_t tareas) {
    std::string r;
    if (!o.alumnos.empty()) {
        r += partido(
            "Solo se comprueba a los alumnos que se piden; de los demás se toman sus "
            "últimos resultados (" +
                std::to_string(m.deAntes) + ").",
            "");
    }
    // Of the students checked only: with --alumno, the others are said above.
    const std::string de = " de " + std::to_string(o.alumnos.empty() ? tareas : m.pedidas);
    // Closes only the last sentence shown, so the folder is named once. With 5 taken unchanged and
    // 2 equal to others out of 10, the sentence on the 5 ends in a plain full stop and the one on
    // the 2 carries this ending; with none of the 2, the first carries it.
    const std::string borrala =
        " (" + visible(enUtf8(m.carpeta)) + ": bórrala para comprobarlo todo de nuevo).";
    if (m.tomados > 0) {
        r += partido(std::to_string(m.tomados) + de +
                         " entregas no han cambiado desde que se comprobaron y se toman de "
                         "entonces" +
                         (m.deOtra > 0 ? "." : borrala),
                     "");
    }
    if (m.deOtra > 0) {
        r += partido(std::to_string(m.deOtra) + de +
                         (m.deOtra == 1 ? " entregas ha cambiado y es igual que otra ya "
                                          "comprobada: se toma su resultado"
                                        : " entregas han cambiado y son iguales que otras ya "
                                          "comprobadas: se toman sus resultados") +
                         borrala,
                     "");
    }
    return r;
}

// The folders that are no student's, named.
std::string ajenasDe(const Ajenas& ajenas) {
    // Folder names come from the disk, so each goes through visible before it is joined to the
    // others with commas.
    const auto lista = [](const std::vector<std::string>& nombres) {
        std::string juntos;
        for (const auto& n : nombres) {
            juntos += (juntos.empty() ? "" : ", ") + visible(n);
        }
        return juntos;
    };
    std::string r;
    if (!ajenas.enlaces.empty()) {
        r += partido(
            "No se comprueban, porque son enlaces y no carpetas: " + lista(ajenas.enlaces) + ".",
            "");
    }
    if (!ajenas.informes.empty()) {
        r += partido("No son alumnos, porque tienen los informes de comprobar: " +
                         lista(ajenas.informes) + ".",
                     "");
    }
    return r;
}

// The students' pages in the folder --informes names, marked as no student's.
bool escribirInformes(const std::string& donde, const Clase& c, std::string& problema) {
    const auto carpeta = ruta(donde);
    // The error is not looked at here: a folder that could not be made shows when the mark is
    // written into it, and that failure is the one told in `problema`.
    std::error_code e;
    std::filesystem::create_directories(carpeta, e);
    // Recorded in the class's memory, so that a folder of pages put inside the class is not
    // taken for a student; the mark in it tells a person.
    (void)anotarInformes(ruta(c.carpeta), carpeta);
    // The mark goes in before any page, so a run that stops halfway leaves a folder already
    // marked.
    if (!escribirArchivo(carpeta / ruta(std::string(kMarcaDeInformes)),
                         "Informes de comprobar --clase: esta carpeta no es de un alumno.\n",
                         problema)) {
        return false;
    }
    const auto informes = informesDeAlumnos(c);
    for (const auto& [nombre, pagina] : informes) {
        if (!escribirArchivo(carpeta / ruta(nombre), pagina, problema)) {
            return false;
        }
    }
    // Counts the students' pages only, not the mark nor what is written after this line.
    consola::escribir("%s", "Escritos " + std::to_string(informes.size()) + " informes en " +
                                visible(donde) + "\n");
    return escribirRetroalimentacion(c, carpeta, problema);
}

}  // namespace

// Puts the warning of a run without isolation before everything else, then the class, the limits
// and what is reused. `o.clase` must hold a value, since it is read unchecked; `tareas` only
// serves as the total in the sentences on reused results.
std::string cabeceraDeClase(const Opciones& o, const Clase& c, const Encierro& encierro,
                            const Ajenas& ajenas, const Memoria& memoria, std::size_t tareas) {
    std::string r;
    if (encierro.programa.empty()) {
        r = partido("SIN AISLAMIENTO (--sin-aislamiento): " + encierro.porQue +
                        ". Los programas de los alumnos corrieron con tus permisos: pudieron "
                        "leer y cambiar tus archivos y los de otros alumnos, y escribir su nota.",
                    "");
    }
    r += "Clase de " + visible(*o.clase) + ": " + std::to_string(c.alumnos.size()) +
         (c.alumnos.size() == 1 ? " alumno" : " alumnos") + "; se espera la salida de " +
         std::string(nombreDelSistema(o.sistema)) + ".\n";
    if (comoAdministrador()) {
        r += partido(
            "AVISO: comprobar corre como administrador (root): los programas de los "
            "alumnos tienen sus permisos. Compruébalos como un usuario sin privilegios.",
            "");
    }
    if (!encierro.palabras.empty()) {
        r += partido(encierro.palabras, "");
    }
    r += ajenasDe(ajenas);
    // A memory limit of 0 means none was asked for, and the class's default is shown instead. The
    // shift by 20 turns bytes into MiB.
    r += "Cada caso tiene " + segundosEnPalabras(o.tiempo) + " s y " +
         std::to_string(o.memoria > 0 ? o.memoria : kMemoriaDeClase) +
         " MiB de memoria; de su salida se guardan " + std::to_string(kSalidaGuardada >> 20) +
         " MiB.\n";
    r += partido(presupuestoEnPalabras(o.tiempo), "");
    r += deAntes(o, memoria, tareas);
    if (difierenPorLenguaje(c)) {
        r += partido(
            "Cada entrega se juzga con los casos de su lenguaje: los que prueban algo propio de "
            "C no cuentan para las que no están en C; las filas «cuentan» dicen cuántos cuentan "
            "en cada lenguaje.",
            "");
    }
    return r;
}

void Progreso::decir(std::size_t hechos, bool ultimo) {
    if (!errorEsTerminal()) {
        return;
    }
    // Blanks over what the line said before: no terminal's own codes needed.
    std::string linea;
    // With `ultimo` this stays empty, so the padding below blanks the whole old line and the final
    // return leaves the cursor at its start for whatever is written next.
    if (!ultimo) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - inicio_);
        // Dividing and multiplying by 100 drops what is below a tenth of a second: 1234 ms is said
        // as 1200 ms.
        linea.append(std::to_string(hechos)).append(" de ");
        linea.append(std::to_string(total_)).append(" programas comprobados, ");
        linea.append(segundosEnPalabras(ms / 100 * 100)).append(" s");
    }
    // The width kept is that of the text without its padding, so it must be taken before the
    // blanks are added. After a line of 40, one of 38 gets 2 blanks to cover the rest; a longer
    // one gets none.
    const std::size_t antes = ancho_;
    ancho_ = linea.size();
    linea.append(antes > linea.size() ? antes - linea.size() : 0, ' ');
    consola::escribirError("\r" + linea + (ultimo ? "\r" : ""));
}

// All four sections are made before the first is written, and an empty one is skipped together
// with its blank line.
void decirClase(const Clase& c) {
    // Each after a blank line; appended, not added to a literal: g++ 12 sees an overlap in that
    // which is not there.
    for (const auto& parte :
         {tablaDeClase(c), resumenDeClase(c), parecidosDeClase(c), notasDeClase(c)}) {
        if (!parte.empty()) {
            std::string r(1, '\n');
            r.append(parte);
            consola::escribir("%s", r);
        }
    }
}

bool escribirArchivos(const Opciones& o, const Clase& c, const std::optional<Hoja>& hoja,
                      std::string& problema) {
    // One blank line parts the files' messages from the report above, however many files are asked
    // for; with none, nothing is written.
    if (o.csv || o.json || o.junit || o.html || o.informes || o.hoja) {
        consola::escribir("%s", "\n");
    }
    // Pairs each option with the function that makes its file's text. The array's order is the
    // order of writing, and a new format that needs only the class is one more pair here.
    const std::pair<const std::optional<std::string>*, std::string (*)(const Clase&)> kArchivos[] =
        {{&o.csv, enCsv}, {&o.json, enJsonDeClase}, {&o.junit, enJunit}, {&o.html, enHtml}};
    for (const auto& [archivo, hacer] : kArchivos) {
        if (*archivo) {
            if (!escribirArchivo(ruta(**archivo), hacer(c), problema)) {
                return false;
            }
            consola::escribir("%s", "Escrito " + visible(**archivo) + "\n");
        }
    }
    // The filled sheet depends on `hoja` having been read, not on the option alone.
    if (hoja && !escribirHojaLlena(o, *hoja, c, problema)) {
        return false;
    }
    // Reached only when all the files before it were written; without --informes there is nothing
    // left to fail.
    return !o.informes || escribirInformes(*o.informes, c, problema);
}

}  // namespace comprobar
