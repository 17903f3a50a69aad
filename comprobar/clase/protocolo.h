// What the class mode and the comprobar it starts for one student's program say to each other:
// the request, as that comprobar's arguments, and the cases of its answer, which it writes on
// its standard error a line at a time (clase/avance.h) and the class keeps as one Respuesta.
// Each is a type with one writer and one reader. The answer is read as a stranger's text: the
// program it checked ran beside the comprobar that wrote it.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "juicio/diferencia.h"
#include "juicio/recuento.h"
#include "opciones/comprobacion.h"

namespace comprobar {

/// What the class asks of the comprobar that checks one student's program: how to check it, and
/// the folder of the case files.
struct Peticion : Comprobacion {
    std::string casos;
    // The stretch of the table it checks: the cases from `desde` on, up to `hasta` or the last.
    std::size_t desde = 0;
    std::optional<std::size_t> hasta;
    // What the program has spent of its budget on the cases before `desde`.
    std::chrono::milliseconds gastado{0};
    // A file where the class may write a new `hasta` while it runs: others take the rest.
    std::string corte;

    bool operator==(const Peticion&) const = default;
};

/// The first argument of a comprobar the class starts: a Peticion follows.
inline constexpr std::string_view kParaLaClase = "--para-la-clase";

/// `p` as the arguments that follow comprobar's own name, kParaLaClase first.
std::vector<std::string> enArgumentos(const Peticion& p);

/// The request in `args`, as main gets them (args[0] is comprobar's own name); nothing when they
/// are not what enArgumentos writes.
std::optional<Peticion> leerPeticion(const std::vector<std::string>& args);

/// One case, as the comprobar that ran it tells it.
struct CasoDeClase {
    std::string nombre;
    Veredicto veredicto = Veredicto::mal;
    std::string razon;        // the case's line in the report, in Spanish, without its mark
    bool contado = false;     // whether it counts in N/M
    bool terminoMal = false;  // it ended badly (juicio's terminoMal); never in a [de C] case
    double segundos = 0;      // how long its run took
    // A counted case that failed: how (only form, late, another); ninguna for every other.
    Diferencia diferencia = Diferencia::ninguna;

    bool operator==(const CasoDeClase&) const = default;
};

/// The answer: every case run, in the table's order, as the class keeps it with a result.
struct Respuesta {
    std::vector<CasoDeClase> casos;

    /// The cases that count, and those of them that passed.
    std::size_t contados() const;
    std::size_t bien() const;
    /// Some case ended badly, whatever it weighs: the program is shown as ERROR.
    bool terminoMal() const;

    bool operator==(const Respuesta&) const = default;
};

/// The verdict's name in the answer and the class's JSON: "bien", "mal", "eleccion", "de_c",
/// "aparte".
std::string_view nombreDeVeredicto(Veredicto v);

/// `r` as one line of JSON. A name that is not UTF-8 has its stray bytes replaced.
std::string enTexto(const Respuesta& r);

/// The answer in `texto`, kept by a comprobar that ended with `estado`; nothing when it did not
/// check the program (it ends with 0 or 1 when it did) or `texto` is not an answer enTexto could
/// have written.
std::optional<Respuesta> leerRespuesta(int estado, std::string_view texto);

}  // namespace comprobar
