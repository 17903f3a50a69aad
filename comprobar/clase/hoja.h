// A course platform's grading worksheet, read as it is downloaded and filled with the class's
// marks, so that the platform takes them back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clase/clase.h"
#include "opciones/opciones.h"

namespace comprobar {

/// The largest worksheet read, and the most cells in it: a class of thousands is far less.
inline constexpr std::size_t kHojaMaxima = std::size_t{8} << 20;
inline constexpr std::size_t kCeldasMaximas = std::size_t{1} << 19;

/// One cell: its bytes as in the file (quotes and all) and what they say.
struct CeldaDeHoja {
    std::string crudo, valor;
};

/// A worksheet as read: its rows, header first, and what it is written like, so that what is
/// not filled goes back byte for byte and what is filled looks like the rest.
struct Hoja {
    std::vector<std::vector<CeldaDeHoja>> filas;
    bool bom = false;                 // it opened with UTF-8's byte order mark
    std::string finDeLinea = "\r\n";  // how its lines end, its first one telling
    bool finAlFinal = true;           // its last line ends so too
    enum class Comillas { necesarias, conBlancos, todas } comillas = Comillas::necesarias;
    // The columns found: the participant, the grade, its last change; the feedback comments
    // and the maximum grade when there are.
    std::size_t identificador = 0, calificacion = 0, modificada = 0;
    std::optional<std::size_t> comentarios, maxima;
    bool enIngles = false;
    // How its numbers are written: the decimal separator and how many decimals.
    char separador = ',';
    int decimales = 2;
};

/// The worksheet `contenido` (named `nombre` in what is said) as read; nothing, and `problema`
/// said in words, when it is too big, has an unclosed quote, or lacks one of the columns of
/// the participant, the grade or its last change (named in Spanish or English), which are
/// said.
std::optional<Hoja> leerHoja(std::string_view contenido, std::string_view nombre,
                             std::string& problema);

/// The maximum grade the worksheet's first row that shows one gives; nothing when none does
/// (a scale's "-").
std::optional<double> maximaDeHoja(const Hoja& h);

/// `h` filled: the grade of each row whose participant is a student of `c` with their total
/// (notaFinal), its last change with `ahora`, and the comments, when there is that column,
/// with a short text per program; every other cell as it was. `sinFila` gets the students
/// with a platform's number and no row.
std::string llenarHoja(const Hoja& h, const Clase& c, std::string_view ahora,
                       std::vector<std::string>& sinFila);

/// Now as the worksheet's importer reads it exactly: ISO 8601 with its offset, in UTC.
std::string ahoraParaHoja();

/// With --hoja, that worksheet read into `hoja` for the class `c`; false, and `problema` said,
/// when it cannot be read or taken, no student of `c` has a platform's number, or its maximum
/// grade is not --sobre's. True and nothing done without --hoja.
bool tomarHoja(const Opciones& o, const Clase& c, std::optional<Hoja>& hoja, std::string& problema);

/// `hoja` filled for `c` written to --hoja-llena, and said on standard output with the
/// students it has no row of; false, and `problema` said, when it cannot be written.
bool escribirHojaLlena(const Opciones& o, const Hoja& hoja, const Clase& c, std::string& problema);

}  // namespace comprobar
