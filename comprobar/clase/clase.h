// A class checked at once: every student's version of every program, and what came of each.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "clase/protocolo.h"

namespace comprobar {

/// What a student handed in for one program, and how it did.
struct Entrega {
    enum class Estado {
        comprobada,   // it ran on the cases
        noEntregada,  // there is no file for the program
        noCompila,    // its source did not compile
        error,        // it could not be run on the cases at all
    };
    Estado estado = Estado::noEntregada;
    std::string archivo;  // the file handed in, as named in the student's folder
    std::size_t bien = 0, cuentan = 0;
    // Some case ended by a signal, an exception or the time limit: shown as ERROR.
    bool terminoMal = false;
    // The report as the terminal shows it for this program alone; for noCompila, the
    // compiler's first lines; for error, what stopped it.
    std::string informe;
    std::vector<CasoDeClase> casos;

    /// Every counted case passed and nothing ended badly.
    bool paso() const { return estado == Estado::comprobada && bien == cuentan && !terminoMal; }
};

struct Alumno {
    std::string nombre;             // the name of the student's folder
    std::vector<Entrega> entregas;  // one per program of the class, in the class's order
};

struct Clase {
    std::string carpeta;                 // the class folder, as given
    std::vector<std::string> programas;  // the columns: programs someone handed in
    std::vector<Alumno> alumnos;         // by folder name
    // The lines that open the report: how the runs are isolated and limited.
    std::string cabecera;
    // When strangers' programs ran with the teacher's rights (--sin-aislamiento): why, in a
    // line that opens every file; empty when they were shut in.
    std::string sinAislamiento;
};

/// `contenido` as the whole of the file `ruta`, made or replaced; false, and `problema` said,
/// when it cannot be written.
bool escribirArchivo(const std::filesystem::path& ruta, std::string_view contenido,
                     std::string& problema);

/// `texto` as well-formed UTF-8 with no character a file format refuses or a viewer would
/// obey: bytes that are not UTF-8, control characters but tab, LF and CR, and U+FFFE and U+FFFF
/// (which XML 1.0 forbids) each become U+FFFD.
std::string textoLimpio(std::string_view texto);

/// Seconds with three decimals and a dot, whatever the locale, as files and commands take
/// them; what cannot be a time is 0.000.
std::string segundosConPunto(double s);

/// A cell of the table: "N/M", "N/M ERROR", "no compila", "no entregado" or "ERROR".
std::string celda(const Entrega& e);

/// The table as the terminal shows it: a row per student, a column per program, and a last
/// line with how many students passed each program.
std::string tablaDeClase(const Clase& c);

/// The files for a grade book, a platform or a browser; UTF-8 each.
std::string enCsv(const Clase& c);
std::string enJsonDeClase(const Clase& c);
std::string enJunit(const Clase& c);
std::string enHtml(const Clase& c);

}  // namespace comprobar
