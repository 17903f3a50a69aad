// One program checked against its table, case by case: the learner's check at a terminal, and
// one worker of the class mode.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "casos/carpeta.h"
#include "casos/casos.h"
#include "casos/reglas.h"
#include "clase/avance.h"
#include "consola.h"
#include "corrida/tecleo.h"
#include "juicio/juicio.h"
#include "juicio/lenguaje.h"
#include "juicio/presupuesto.h"
#include "juicio/recuento.h"
#include "modos/cabecera.h"
#include "modos/consejos.h"
#include "modos/interprete.h"
#include "modos/modos.h"
#include "sistema.h"
#include "sistema/aparte.h"
#include "sistema/imagen.h"
#include "sistema/maquina.h"
#include "sistema/orden.h"
#include "sistema/rutas.h"
#include "sistema/senales.h"
#include "sistema/ubicar.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// Said before the first case that shows it, where the system shows waits but not this
// program's (one the system will not let us look into).
constexpr std::string_view kSinPausasDeEste =
    "No se ve cuándo espera este programa su entrada (el sistema no deja mirar en él): no se "
    "juzga si muestra cada pregunta antes de leer la respuesta.";

// What a stranger's case left in the temporary folders (/tmp, /dev/shm, and ours, where every
// case's folder is made) goes before the next: no case sees another's.
void vaciarTemporales() {
    // Only where the class shut us in (/clase/comprobar): anywhere else /tmp is everyone's.
    static const bool encerrado = cimientos::carpetaDelPrograma().value_or("") == "/clase/";
    if (!encerrado) {
        return;
    }
    std::error_code e;
    for (const auto& carpeta :
         {ruta("/tmp"), ruta("/dev/shm"), std::filesystem::temp_directory_path(e)}) {
        for (const auto& entrada : std::filesystem::directory_iterator(carpeta, e)) {
            borrar(entrada.path());
        }
    }
}

// What a check needs before its first case: the table, the account its cases use, the
// command; nothing when it cannot be made, and `problema` says why.
struct Preparativos {
    // cppcheck-suppress unusedStructMember ; read through the optional that holds it
    Tabla tabla;
    Pares cuenta;
    // cppcheck-suppress unusedStructMember ; read through the optional that holds it
    std::vector<std::string> argumentos;
    // It reads the keyboard itself, and is run at a console of its own.
    bool consola = false;
    // What is wrong with how the system is to run it, said before the first case; "" if nothing.
    // cppcheck-suppress unusedStructMember ; read through the optional that holds it
    std::string aviso;
    // The DLLs of MinGW's runtime it imports that are not beside it (Windows).
    std::vector<std::string> faltan;
    // A run has shown its waits cannot be seen, and that has been said.
    bool sinPausasDicho = false;
};

// A case's line in the report, and how it went, for the class's answer.
void anotado(const Caso& caso, CasoEnAvance& c, const Anotacion& a, bool cuenta, bool mal,
             double segundos) {
    c.linea = partido(a.linea(), "  ");
    c.caso = CasoDeClase{caso.nombre, a.veredicto, a.razon, cuenta, mal, segundos, a.diferencia};
}

// Runs one case and reports it, and keeps it in `c` for the class mode; false when it could
// not be run at all (`problema` says why). `conDetalles`: what is shown of a failure is kept
// however many failed before, for a class that shows the first ones of all its workers.
bool correrCaso(const Caso& caso, Preparativos& p, const Opciones& o, bool conDetalles,
                Recuento& recuento, CasoEnAvance& c, std::string& problema) {
    const Tabla& tabla = p.tabla;
    const auto carpetaCaso = carpetaNueva(problema);
    Orden orden{p.argumentos, {}, {}};
    orden.consola = p.consola;
    if (!carpetaCaso || !preparar(caso, *carpetaCaso, orden, problema)) {
        if (carpetaCaso) {
            borrar(*carpetaCaso);
        }
        return false;
    }
    orden.memoria = o.memoria << 20;
    orden.cpu = o.cpu;
    if (o.aparte) {
        // A stranger's: apart from us, its temporary files in /tmp, emptied after it.
        orden.aparte = true;
        orden.entorno.emplace_back("TMPDIR", "/tmp");
    }
    Esperado e = esperado(caso, p.cuenta, o.sistema);
    e.finesDePregunta = tabla.finesDePregunta;
    const Peso cuanto = peso(caso, tabla, o.enLenguaje, o.estricto, o.sin);
    // Only a counted output is judged whole: any other may go on as the program likes.
    const SalidaPosible posible =
        cuanto == Peso::contado ? salidaPosible(e, o.estricto) : SalidaPosible{};
    const auto inicio = std::chrono::steady_clock::now();
    auto corrida = ejecutar(orden, e.lineas, o.tiempo, posible, problema);
    const auto tiempo = std::chrono::steady_clock::now() - inicio;
    borrar(*carpetaCaso);
    if (o.aparte) {
        vaciarTemporales();
    }
    if (!corrida || interrumpido()) {
        return false;
    }
    if (!corrida->pausasCiertas && pausasVisibles() && !std::exchange(p.sinPausasDicho, true)) {
        c.aviso = partido(std::string(kSinPausasDeEste), "  ");
        escribir(c.aviso);
    }
    const auto [r, j] = juzgarComoSeVe(e, caso.estado, std::move(*corrida), o.estricto);
    const std::size_t fallosAntes = recuento.fallos();
    const bool mal = cuentaSuFin(cuanto) && terminoMal(r, caso.estado);
    Anotacion a = anotar(caso, tabla, cuanto, j, r, o.tiempo, mal, recuento);
    for (const auto& porQue : {mal ? porLaMemoria(r, o.memoria) : "", porLasDlls(r, p.faltan)}) {
        a.razon += porQue.empty() ? "" : "; " + porQue;
    }
    anotado(caso, c, a, cuanto == Peso::contado, mal,
            std::chrono::duration<double>(tiempo).count());
    escribir(c.linea);
    // The first failures in full, every one with --todo.
    const bool mostrado = o.todo || recuento.fallos() <= kDetallesPorOmision;
    if (recuento.fallos() > fallosAntes && (mostrado || conDetalles)) {
        c.detalles = plegado(detalles(e, r, j));
        escribir(mostrado ? c.detalles : "");
    }
    consola::vaciarSalida();
    return true;
}

// Case `i` left unrun once the program's budget is spent, counted in `recuento`: kept as one
// run is.
CasoEnAvance noCorrido(const Caso& caso, std::size_t i, const Preparativos& p, const Opciones& o,
                       Recuento& recuento) {
    CasoEnAvance c;
    c.indice = i;
    const Recuento antes = recuento;
    const Peso cuanto = peso(caso, p.tabla, o.enLenguaje, o.estricto, o.sin);
    Anotacion a = sinCorrer(caso, cuanto, o.tiempo, recuento);
    // A counted case not run is a failure like any other: nothing of it is right.
    const bool contado = cuanto == Peso::contado;
    a.diferencia = contado ? Diferencia::distinta : Diferencia::ninguna;
    anotado(caso, c, a, contado, false, 0);
    c.cuenta = diferenciaDe(antes, recuento);
    return c;
}

std::optional<Preparativos> preparativos(Opciones& o, std::string& problema) {
    const auto carpeta = carpetaDeCasos(o.casos);
    auto tabla = leerTabla(carpeta / ruta(o.programa + ".json"), problema);
    if (!tabla) {
        if (problema.empty()) {
            problema = "no hay casos de «" + visible(o.programa) + "» en " + enUtf8(carpeta) +
                       "; «comprobar --lista» dice de qué programas los hay";
        }
        return std::nullopt;
    }
    const auto ejecutable = ubicar(o.orden[0], problema);
    if (!ejecutable) {
        problema += queQuisoDecir(o.programa, o.orden[0]);
        return std::nullopt;
    }
    // Found, but a script or a source the system cannot run itself (Windows runs no #! line).
    if (const auto consejo = queQuisoDecir(o.programa, o.orden[0]);
        !consejo.empty() && !esGuion(*ejecutable) && !esBinario(*ejecutable)) {
        problema =
            "«" + visible(o.orden[0]) + "» no es un programa que se pueda ejecutar" + consejo;
        return std::nullopt;
    }
    const auto& casos = tabla->casos;
    if (o.caso && std::none_of(casos.begin(), casos.end(),
                               [&](const Caso& c) { return c.nombre == *o.caso; })) {
        problema = o.programa + " no tiene el caso «" + visible(*o.caso) + "»";
        return std::nullopt;
    }
    const auto sinEtiqueta = std::find_if(o.sin.begin(), o.sin.end(), [&](const std::string& e) {
        return !valorDe(tabla->etiquetas, e);
    });
    if (sinEtiqueta != o.sin.end()) {
        problema = "los casos de " + visible(o.programa) + " no tienen la etiqueta «" +
                   visible(*sinEtiqueta) + "»; «comprobar --casos-de " + visible(o.programa) +
                   "» dice cuáles tienen";
        return std::nullopt;
    }
    const bool conCuenta =
        std::any_of(casos.begin(), casos.end(), [](const Caso& c) { return !c.cuenta.empty(); });
    if (o.usuario && !conCuenta) {
        problema = "--usuario y --clave solo valen para login";
        return std::nullopt;
    }
    if (!o.lenguaje) {
        o.enLenguaje = lenguajeDe(*ejecutable);
    }
    Pares cuenta;
    if (o.usuario) {
        cuenta = {{"usuario", *o.usuario}, {"clave", *o.clave}};
    }
    return Preparativos{std::move(*tabla),
                        std::move(cuenta),
                        argumentosDe(*ejecutable, o.orden),
                        consolasPropias() && ejecutableLeeElTeclado(*ejecutable),
                        avisoDeGuion(o.programa, *ejecutable),
                        dllsQueFaltan(*ejecutable)};
}

// The stretch of the table a check runs: all of it, or what its class asked for.
struct Tramo {
    std::size_t desde = 0, hasta = 0;
    std::chrono::milliseconds gastado{0};
    std::string corte;
};

// True once the class has written in `corte` an end at or before case `i`: the cases from
// there on are another worker's.
bool cortado(const std::string& corte, std::size_t i) {
    std::string texto;
    if (corte.empty() || cimientos::leerArchivo(corte, 64, texto) != cimientos::Lectura::bien ||
        !texto.ends_with('\n')) {
        return false;
    }
    std::size_t hasta = 0;
    const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), hasta);
    return error == std::errc{} && *fin == '\n' && i >= hasta;
}

// The cases of `tramo` run one by one, each reported as it ends; and, when `paraLaClase`, the
// answer the class mode reads, a line a case, on standard error.
int comprobarTabla(Opciones o, const std::optional<Tramo>& paraLaClase) {
    std::string problema;
    auto p = preparativos(o, problema);
    if (!p) {
        return usoIncorrecto(problema);
    }
    // Read: a stranger's runs are not to see it.
    if (o.aparte) {
        (void)ocultar(enUtf8(carpetaDeCasos(o.casos)));
    }
    const std::string dicho = cabeceraDelInforme(o, p->tabla, p->aviso, p->consola);
    escribir(dicho);
    consola::vaciarSalida();
    const auto decir = [&](const std::string& linea) {
        if (paraLaClase) {
            consola::escribirError(linea);
        }
    };
    decir(lineaDeCabecera(dicho));
    const auto& casos = p->tabla.casos;
    const Tramo tramo = paraLaClase.value_or(Tramo{0, casos.size(), {}, {}});
    Recuento recuento;
    // In a class, what the failing cases of one program may take in all.
    Presupuesto presupuesto(o.tiempo, tramo.gastado);
    for (std::size_t i = tramo.desde; i < std::min(tramo.hasta, casos.size()); ++i) {
        const Caso& caso = casos[i];
        if (cortado(tramo.corte, i)) {
            break;
        }
        if (o.caso && caso.nombre != *o.caso) {
            continue;
        }
        const Recuento antes = recuento;
        CasoEnAvance c;
        c.indice = i;
        if (caso.solo && *caso.solo != o.sistema) {
            ++recuento.ajenos;
        } else if (paraLaClase && presupuesto.agotado()) {
            c = noCorrido(caso, i, *p, o, recuento);
            escribir(c.linea);
            consola::vaciarSalida();
        } else if (!correrCaso(caso, *p, o, paraLaClase.has_value(), recuento, c, problema)) {
            terminarSiInterrumpido();
            consola::escribirError("comprobar: " + problema + "\n");
            return consola::terminar(kEstadoDeUso);
        } else {
            presupuesto.cargar(c.caso->veredicto,
                               std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(c.caso->segundos)));
            if (paraLaClase) {
                Recuento aparte;
                const CasoEnAvance n = noCorrido(caso, i, *p, o, aparte);
                c.casoSinCorrer = n.caso;
                c.lineaSinCorrer = n.linea;
                c.cuentaSinCorrer = n.cuenta;
            }
        }
        c.cuenta = diferenciaDe(antes, recuento);
        decir(lineaDeCaso(c));
    }
    escribir(partido(resumen(recuento, o.sistema), "  "));
    decir(lineaDeFin());
    return consola::terminar(recuento.fallos() == 0 ? 0 : 1);
}

}  // namespace

int comprobarPrograma(Opciones o) { return comprobarTabla(std::move(o), std::nullopt); }

// One student's program checked for the class mode, as its request says.
int comprobarParaLaClase(const Peticion& p) {
    Opciones o;
    static_cast<Comprobacion&>(o) = p;
    o.casos = p.casos;
    o.lenguaje = nombreDelLenguaje(p.enLenguaje);  // told, not to be guessed again
    o.aparte = p.aparte && entrarAparte();
    return comprobarTabla(std::move(o),
                          Tramo{p.desde, p.hasta.value_or(SIZE_MAX), p.gastado, p.corte});
}

}  // namespace comprobar
