// A class checked at once: every student's version of every program, and what came of each.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "clase/protocolo.h"
#include "juicio/diferencia.h"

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
    // Why that file of several copies, or why none of them: "" when there was no choice.
    std::string eleccion;
    std::size_t bien = 0, contados = 0;
    // Some case ended by a signal, an exception or the time limit: shown as ERROR.
    bool terminoMal = false;
    // The report as the terminal shows it for this program alone; for noCompila, the
    // compiler's first lines; for error, what stopped it.
    std::string informe;
    std::string avisos;  // what the compiler said of a source that compiled

    std::vector<CasoDeClase> casos;

    /// Every counted case passed and nothing ended badly.
    bool paso() const { return estado == Estado::comprobada && bien == contados && !terminoMal; }
};

struct Alumno {
    std::string nombre;              // the name of the student's folder, less a platform's part
    std::vector<Entrega> entregas;   // one per program of the class, in the class's order
    std::string identificador = {};  // the platform's number for them; "" when there is none
    std::vector<std::string> notas = {};  // a line per file not taken, and why
};

/// How many cases of a program count for a submission in each language.
struct Cuentan {
    std::size_t c = 0, cxx = 0, otro = 0;
};

/// Two students' submissions of one program that are much alike: a hint, not a verdict.
struct Parecido {
    std::size_t programa = 0, alumno = 0, otro = 0;  // indexes into the class's columns, students
    int porcentaje = 0;      // how much of one is made of the other, as the comparer says
    bool identicos = false;  // byte for byte the same
};

struct Clase {
    std::string carpeta;                 // the class folder, as given
    std::vector<std::string> programas;  // the columns: programs someone handed in
    std::vector<Cuentan> contados;       // per column
    // The languages someone handed in, whose counts the table tells apart; none said, all.
    bool hayC = false, hayCxx = false, hayOtro = false;
    std::vector<Alumno> alumnos;  // by folder name
    // The lines that open the report: how the runs are isolated and limited.
    std::string cabecera;
    // Copies: whether they were looked for (else why not, in words), and the pairs found.
    bool parecidosBuscados = false;
    std::string sinParecidos;
    std::vector<Parecido> parecidos;
    double sobre = 10;          // the best mark
    Creditos creditos;          // what a case only of another form, or late, is worth
    std::vector<double> pesos;  // per column; 1 each when short
    // When strangers' programs ran with the teacher's rights (--sin-aislamiento): why, in a
    // line that opens every file; empty when they were shut in.
    std::string sinAislamiento;
};

/// The most that the cases judged only on how they end (choices, those set apart by --sin) take
/// from a mark, as a part of the best one: all of it when every one of them ended badly.
inline constexpr double kParteDeLosFines = 0.2;

/// A submission's mark out of `c.sobre`: sobre × (N, and c.creditos' part of each counted case
/// that failed only in form or late) / M, less
/// sobre × kParteDeLosFines × the part of the cases judged on their ending that ended badly;
/// never below 0; 0 when it was not handed in, did not compile or could not be run.
double nota(const Entrega& e, const Clase& c);

/// How a mark is made, in one sentence a student can check against their cases.
std::string comoSeHaceLaNota(const Clase& c);

/// A student's mark: the mean of their programs' marks, each by its weight.
double notaFinal(const Clase& c, const Alumno& a);

/// The weights `texto` gives the columns `programas`: entries "programa=peso" apart by a
/// semicolon, a line end, or a comma before a name (so "hola=0,5" is a half), "#" starting a
/// comment; a program not named weighs 1. Nothing, and `problema` said, when an entry is not
/// that, names no program of `conocidos`, or weighs less than 0.
std::optional<std::vector<double>> leerPesos(std::string_view texto,
                                             const std::vector<std::string>& programas,
                                             const std::vector<std::string>& conocidos,
                                             std::string& problema);

/// A mark as files and spreadsheets read it: a dot, at most two decimals ("7.5", "10").
std::string enNumero(double nota);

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

/// True when some program has not as many cases counting for each language handed in.
bool difierenPorLenguaje(const Clase& c);

/// The rows that say how many cases count for each language handed in, where that differs
/// (difierenPorLenguaje): "cuentan C", "cuentan C++", "cuentan otros", each with a number per
/// column; none where it does not.
std::vector<std::pair<std::string, std::vector<std::size_t>>> filasCuentan(const Clase& c);

/// A cell of the table: "N/M", "N/M ERROR", "no compila", "no entregado" or "ERROR".
std::string celda(const Entrega& e);

/// The table as the terminal shows it: a row per student, a column per program, a line with
/// how many students passed each program and, where that differs, a line per language with how
/// many cases count for it.
std::string tablaDeClase(const Clase& c);

/// The pairs of submissions much alike, a line each, or why they were not looked for; "" when
/// they were and none was found.
std::string parecidosDeClase(const Clase& c);

/// What the table leaves out: per student, the files not taken and why; "" when nothing.
std::string notasDeClase(const Clase& c);

/// The files for a grade book, a platform or a browser; UTF-8 each.
std::string enCsv(const Clase& c);
std::string enJsonDeClase(const Clase& c);
std::string enJunit(const Clase& c);
std::string enHtml(const Clase& c);

/// One student's page, the `k`-th: as the class's, with only their row, notes, reports and
/// the compiler's warnings, nothing of any other student.
std::string enHtmlDeAlumno(const Clase& c, std::size_t k);

/// Each student's page with the name of its file: the student's name (Moodle's form when there
/// is a platform's number) made one every system takes (nombreParaTodos: "CON" is "_CON"), and
/// a number after it where two would be one.
std::vector<std::pair<std::string, std::string>> informesDeAlumnos(const Clase& c);

}  // namespace comprobar
