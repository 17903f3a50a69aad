// How the cases of one table count for the program checked, the line each gets in the report,
// and the last line, whose count of cases is the same for every program in one language (and
// with the same --sin) checked against the table: a tagged case counts only in the languages
// its table names for the tag.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "casos/casos.h"
#include "casos/reglas.h"
#include "juicio/diferencia.h"
#include "juicio/juicio.h"
#include "sistema/maquina.h"
#include "sistema/orden.h"

namespace comprobar {

/// What a case weighs for the program checked.
enum class Peso {
    contado,   // counted
    eleccion,  // its output is the implementer's choice: only ending badly counts
    deC,       // it tests what the program's language does not have (C's scanf, the C
               // library's printf): set apart
    apartado,  // it has a tag the checker set apart (--sin)
};

/// `caso`'s weight for a program in `lenguaje`: a tagged case counts only when each of its tags
/// counts in that language (cuentaEn); `estricto`, every case counts but those with a tag of
/// `sin`, which are set apart whatever else holds. The class mode calls it with the language
/// it knows from the source.
Peso peso(const Caso& caso, const Tabla& tabla, Lenguaje lenguaje, bool estricto,
          const std::vector<std::string>& sin = {});

/// True when how a case of weight `p` ends counts: not for one of another language's (deC),
/// which counts in no way.
inline bool cuentaSuFin(Peso p) { return p != Peso::deC; }

/// True when some case of `tabla` is set apart for a program in `lenguaje`.
bool apartaAlguno(const Tabla& tabla, Lenguaje lenguaje);

/// How many cases of `tabla` count for a program in `lenguaje` on `sistema`, with the tags
/// `sin` set apart: the M of its N/M.
std::size_t cuentanPara(const Tabla& tabla, Lenguaje lenguaje, bool estricto,
                        const std::vector<std::string>& sin, Sistema sistema);

/// How the cases went so far.
struct Recuento {
    std::size_t contados = 0, bien = 0;
    std::size_t elecciones = 0, eleccionesMal = 0;  // choices, and those that ended badly
    std::size_t deC = 0;                            // set apart for another language
    std::size_t apartados = 0;                      // set apart by a tag (--sin)
    std::size_t apartadosMal = 0;                   // of those, the ones that ended badly
    std::size_t ajenos = 0;                         // for the other system only

    /// The fails counted so far: what the exit status and the details go by. Ending badly is
    /// a fail in a choice and in a case set apart by --sin too; a case of another language's
    /// counts in no way, its ending included.
    std::size_t fallos() const { return contados - bien + eleccionesMal + apartadosMal; }

    bool operator==(const Recuento&) const = default;
};

/// How a case did, as its line's mark says it.
enum class Veredicto {
    bien,      // counted, and passed
    mal,       // counted and failed, or a choice that ended badly
    eleccion,  // its output is the implementer's choice, and it did not end badly
    deC,       // set apart: it tests C itself, and the program is in another language
    aparte,    // set apart by a tag (--sin)
};

/// The mark that opens a case's line: "[bien]", "[MAL]", "[elección]", "[de C]", "[aparte]".
std::string_view marca(Veredicto v);

/// A case's line in the report, as its verdict and the rest.
struct Anotacion {
    Veredicto veredicto = Veredicto::mal;
    std::string razon;  // what follows the mark: the case's name and what came of it
    // A counted case's kind of fault (the Juicio's), its credit in a class; ninguna for every
    // other case.
    Diferencia diferencia = Diferencia::ninguna;

    std::string linea() const { return std::string(marca(veredicto)) + " " + razon; }
};

/// The case's line in the report, counted in `recuento`. `mal`: it ended badly (terminoMal),
/// which a case of another language's ignores. A counted case with tags that fails says what they
/// test and the --sin that sets it apart.
Anotacion anotar(const Caso& caso, const Tabla& tabla, Peso p, const Juicio& j, const Resultado& r,
                 std::chrono::milliseconds limite, bool mal, Recuento& recuento);

/// What is shown of a case that did not pass, in lines indented by four: its input, how its
/// output differs from the right one nearest in length, what had been shown when it waited
/// without a prompt and how to mend that, what it wrote on standard error.
std::string detalles(const Esperado& e, const Resultado& r, const Juicio& j);

/// The last line: what failed first, after "MAL: ", when something did; then `N de M casos
/// iguales`, the choices, the cases of C, those set apart by --sin and those of the other
/// system than `sistema`, each in a fixed form.
std::string resumen(const Recuento& c, Sistema sistema);

}  // namespace comprobar
