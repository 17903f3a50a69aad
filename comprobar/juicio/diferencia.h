// How a case that failed differs from what it expects: only in how its output is written, its
// output right but shown late, or in what it says. The report's words and the class's credit
// both go by this one classification.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace comprobar {

/// What kind of fault a failed case has, for its credit.
enum class Diferencia {
    ninguna,   // it passed
    forma,     // the same text but for diacritics, letter case, blanks, line ends or encoding
    tarde,     // the same output, but a prompt was shown only after the read it asks for
    distinta,  // anything else: another text, another ending, a crash
};

/// A way of writing in which an output can differ from the expected one and say the same.
enum Rasgo : unsigned {
    kCodificacion = 1U,   // Windows-1252 (or Latin-1) bytes where UTF-8 goes
    kTildes = 2U,         // a vowel with or without its accent or diaeresis (ñ is a letter)
    kMayusculas = 4U,     // letter case
    kBlancos = 8U,        // blanks and tabs, where words and signs are kept apart or together
    kFinesDeLinea = 16U,  // CR LF for LF, or a line end more or less
};

/// How a text differs from the expected one, as far as its words go.
struct Escritura {
    unsigned rasgos = 0;  // the Rasgo bits; 0 when the texts say something else (or are equal)
    // Not form: the same but for decimal commas where points go, as printf writes after
    // setlocale; said apart, because a number so written is another number to its reader.
    bool comaDecimal = false;
    // The first pair that differs, as written and as expected (the written one in UTF-8 but
    // where the encoding differs): a word, or the words around a blank.
    std::string escrita, esperada;

    bool soloForma() const { return rasgos != 0; }
};

/// How `recibida` differs from `esperada`, which it is not. Words are runs of letters and
/// digits; every other sign is one of its own; blanks and line ends only keep them apart. It is
/// form when every word and sign is the same but for case and the accents of its vowels, once
/// bytes that are not UTF-8 are read as Windows-1252 (when `esperada` is UTF-8).
Escritura comoDifiere(std::string_view esperada, std::string_view recibida);

/// A form's difference in words, for a learner: "solo difiere en las tildes: «numero» donde va
/// «número»"; "" when it is not form.
std::string formaEnPalabras(const Escritura& e);

/// `bytes` read as Windows-1252 (Latin-1 where it has no character), in UTF-8.
std::string deWindows1252(std::string_view bytes);

/// The part of a case's credit each kind gets in a class's mark, unless --forma and --tarde say.
inline constexpr double kCreditoDeForma = 0.75;
inline constexpr double kCreditoDeTarde = 0.5;

/// The parts of its credit a failed case of each kind gets.
struct Creditos {
    double forma = kCreditoDeForma;
    double tarde = kCreditoDeTarde;

    bool operator==(const Creditos&) const = default;
};

/// What a case of kind `d` is worth, from 0 to 1: 1 when it passed, nothing when distinta.
double credito(Diferencia d, const Creditos& c);

/// The kind's name in the answer and the class's JSON: "ninguna", "forma", "tarde",
/// "distinta".
std::string_view nombreDeDiferencia(Diferencia d);

/// The kind whose name is `nombre`; nothing for any other text.
std::optional<Diferencia> diferenciaLlamada(std::string_view nombre);

}  // namespace comprobar
