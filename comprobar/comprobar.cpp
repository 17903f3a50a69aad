// comprobar: runs a learner's version of one of the programs on the cases that prove ours, and
// says case by case whether it behaves the same.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "casos/carpeta.h"
#include "casos/casos.h"
#include "casos/reglas.h"
#include "clase/aula.h"
#include "clase/clase.h"
#include "consola.h"
#include "corrida/tecleo.h"
#include "informe/informe.h"
#include "juicio/cuenta.h"
#include "juicio/juicio.h"
#include "opciones.h"
#include "sistema.h"
#include "sistema/aparte.h"
#include "sistema/encargo.h"
#include "sistema/maquina.h"
#include "sistema/orden.h"
#include "sistema/rutas.h"
#include "sistema/senales.h"
#include "sistema/ubicar.h"

namespace comprobar {

namespace {

constexpr int kEstadoUso = 2;

// Said once, first, where the system cannot tell when a program waits for its input.
constexpr std::string_view kSinEsperas =
    "Aquí no se ve cuándo espera el programa su entrada: no se juzga si muestra cada\n"
    "pregunta antes de leer la respuesta.\n";

// Interpreters, whose first argument that is not an option is the learner's script.
bool esInterprete(const std::string& ejecutable) {
    std::string nombre = enUtf8(ruta(ejecutable).filename());
    std::transform(nombre.begin(), nombre.end(), nombre.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    if (nombre.ends_with(".exe")) {
        nombre.resize(nombre.size() - 4);
    }
    while (!nombre.empty() && ((nombre.back() >= '0' && nombre.back() <= '9') ||
                               nombre.back() == '.' || nombre.back() == '-')) {
        nombre.pop_back();
    }
    constexpr std::string_view kInterpretes[] = {"python", "pypy", "py",    "node",   "ruby",
                                                 "perl",   "php",  "lua",   "bash",   "sh",
                                                 "dash",   "java", "julia", "rscript"};
    return std::find(std::begin(kInterpretes), std::end(kInterpretes), nombre) !=
           std::end(kInterpretes);
}

void escribir(std::string_view texto) { consola::escribir("%s", texto); }

std::filesystem::path carpetaDeCasos(const std::optional<std::string>& dada) {
    if (dada) {
        return ruta(*dada);
    }
    // Installed, and in the build tree, the data files are in share/ beside bin/.
    const auto propia = cimientos::carpetaDelPrograma().value_or("");
    return (ruta(propia) / ruta("..") / ruta("share") / ruta("consolas-es") / ruta("casos"))
        .lexically_normal();
}

int listar(const std::optional<std::string>& carpeta) {
    std::vector<std::string> problemas;
    const auto tablas = leerTablas(carpetaDeCasos(carpeta), problemas);
    if (tablas.empty()) {
        return usoIncorrecto(problemas.empty() ? "no hay archivos de casos en " +
                                                     visible(enUtf8(carpetaDeCasos(carpeta)))
                                               : problemas.front());
    }
    // A refused file is said, and the others listed.
    for (const auto& p : problemas) {
        consola::escribirError("comprobar: " + p + "\n");
    }
    std::size_t ancho = 0;
    for (const auto& t : tablas) {
        ancho = std::max(ancho, visible(t.programa).size());
    }
    for (const auto& t : tablas) {
        const std::string programa = visible(t.programa);
        escribir(partido(
            programa + std::string(ancho + 2 - programa.size(), ' ') + visible(t.resumen),
            std::string(ancho + 2, ' '), " (" + std::to_string(t.casos.size()) + " casos)"));
    }
    return consola::terminar(0);
}

// The cases of one table, a line each: its name, then whether its output is a choice, the
// one system it is for and its tags.
int listarCasos(const Opciones& o) {
    std::string problema;
    const auto carpeta = carpetaDeCasos(o.casos);
    const auto tabla = leerTabla(carpeta / ruta(*o.casosDe + ".json"), problema);
    if (!tabla) {
        return usoIncorrecto(!problema.empty() ? problema
                                               : "no hay casos de «" + visible(*o.casosDe) +
                                                     "» en " + enUtf8(carpeta));
    }
    escribir(visible(tabla->programa) + ": " + visible(tabla->resumen) + " (" +
             std::to_string(tabla->casos.size()) + " casos)\n");
    std::size_t ancho = 0;
    for (const auto& c : tabla->casos) {
        ancho = std::max(ancho, visible(c.nombre).size());
    }
    for (const auto& c : tabla->casos) {
        std::string marcas;
        auto marcar = [&](std::string_view m) {
            marcas.append(marcas.empty() ? "" : ", ").append(m);
        };
        if (c.eleccion) {
            marcar("elección");
        }
        if (c.solo) {
            marcar("solo " + std::string(nombreDelSistema(*c.solo)));
        }
        for (const auto& e : c.etiquetas) {
            marcar(visible(e));
        }
        std::string linea = visible(c.nombre);
        if (marcas.empty()) {
            escribir(linea + "\n");
            continue;
        }
        linea.append(ancho + 2 - linea.size(), ' ').append(marcas);
        escribir(partido(linea, std::string(ancho + 2, ' ')));
    }
    return consola::terminar(0);
}

// One case recorded: `archivo` typed to the reference program as a case's input is, and what
// it showed and how it ended, in Linux's form. Nothing, and `problema` said, when it could not
// be run or did not end well.
std::optional<Caso> grabarCaso(const std::string& ejecutable, const std::string& archivo,
                               const Opciones& o, std::string& problema) {
    Caso caso;
    caso.nombre = enUtf8(ruta(archivo).stem());
    if (cimientos::leerArchivo(archivo, std::size_t{1} << 20, caso.entrada) !=
        cimientos::Lectura::bien) {
        problema = "no se pudo leer «" + visible(archivo) + "», o pasa de 1 MiB";
        return std::nullopt;
    }
    const auto carpeta = carpetaNueva(problema);
    Orden orden{{ejecutable}, {}, {}};
    if (!carpeta || !preparar(caso, *carpeta, orden, problema)) {
        if (carpeta) {
            borrar(*carpeta);
        }
        return std::nullopt;
    }
    const auto corrida =
        ejecutar(orden, esperado(caso, {}, kEsteSistema).lineas, o.tiempo, problema);
    borrar(*carpeta);
    if (!corrida) {
        return std::nullopt;
    }
    const Resultado r = comoSeVe(*corrida);
    if (r.fin != Resultado::Fin::normal || !r.error.empty()) {
        problema = "con «" + visible(archivo) + "», el programa de referencia " +
                   (r.error.empty() ? "no terminó bien" : "escribió en la salida de error") +
                   "; no se graba";
        return std::nullopt;
    }
    // Tables are written as on Linux; the Windows rules are made from them.
    caso.salida = reemplazar(reemplazar(r.salida, "\r\n", "\n"), "-nan(ind)", "-nan");
    caso.estado = static_cast<int>(r.codigo & 0xFFU);
    return caso;
}

// --grabar: a case file from a reference program, one case per input file.
int grabarCasos(const Opciones& o) {
    std::string problema;
    const auto ejecutable = ubicar(o.orden[0], problema);
    if (!ejecutable) {
        return usoIncorrecto(problema);
    }
    const auto carpeta = ruta(o.casos.value_or("."));
    const std::string nombre = o.programa + ".json";
    std::error_code e;
    if (std::filesystem::exists(std::filesystem::symlink_status(carpeta / ruta(nombre), e))) {
        return usoIncorrecto("ya existe «" + visible(enUtf8(carpeta / ruta(nombre))) +
                             "»: bórralo o graba en otra carpeta (--casos CARPETA)");
    }
    Tabla t{o.programa, "casos grabados con " + enUtf8(ruta(o.orden[0]).filename()), {}, {}};
    for (std::size_t i = 1; i < o.orden.size(); ++i) {
        auto caso = grabarCaso(*ejecutable, o.orden[i], o, problema);
        if (!caso) {
            terminarSiInterrumpido();
            return usoIncorrecto(problema);
        }
        t.casos.push_back(std::move(*caso));
    }
    if (!escribirDentro(carpeta, nombre, enJson(t), problema)) {
        return usoIncorrecto(problema);
    }
    // Read back as comprobar will read it: what it would refuse is said now, and not kept.
    if (!leerTabla(carpeta / ruta(nombre), problema)) {
        std::filesystem::remove(carpeta / ruta(nombre), e);
        return usoIncorrecto(problema);
    }
    escribir("Escrito " + visible(enUtf8(carpeta / ruta(nombre))) + ": " +
             std::to_string(t.casos.size()) + (t.casos.size() == 1 ? " caso" : " casos") +
             ". Pruébalo con: comprobar --casos " + visible(enUtf8(carpeta)) + " " +
             visible(o.programa) + " EJECUTABLE\n");
    return consola::terminar(0);
}

// The case as the class mode keeps it: its verdict's code, from its weight and how it did.
CasoDeClase deClase(const Caso& caso, Peso p, bool paso, bool mal, const std::string& linea,
                    std::chrono::steady_clock::duration tiempo) {
    const auto marca = linea.find("] ");
    CasoDeClase c{caso.nombre, "", linea.substr(marca == std::string::npos ? 0 : marca + 2),
                  p == Peso::cuenta, std::chrono::duration<double>(tiempo).count()};
    switch (p) {
        case Peso::cuenta:
            c.veredicto = paso ? "bien" : "mal";
            break;
        case Peso::eleccion:
            c.veredicto = mal ? "mal" : "eleccion";
            break;
        case Peso::deC:
            c.veredicto = "de_c";
            break;
        case Peso::apartado:
            c.veredicto = "aparte";
            break;
    }
    return c;
}

// Runs one case and reports it, and keeps it in `clase` for the class mode; false when it
// could not be run at all (`problema` says why).
bool correrCaso(const Caso& caso, const Tabla& tabla, const Opciones& o,
                const std::vector<std::string>& argumentos, const Pares& cuenta, Recuento& recuento,
                Entrega& clase, std::string& problema) {
    const auto carpetaCaso = carpetaNueva(problema);
    Orden orden{argumentos, {}, {}};
    if (!carpetaCaso || !preparar(caso, *carpetaCaso, orden, problema)) {
        if (carpetaCaso) {
            borrar(*carpetaCaso);
        }
        return false;
    }
    orden.memoria = o.memoria << 20;
    if (o.aparte && sePuedeApartar()) {
        // A stranger's: apart from us, on a /tmp of its own, with no table in sight.
        orden.aparte = true;
        orden.ocultas.push_back(enUtf8(carpetaDeCasos(o.casos)));
        orden.entorno.emplace_back("TMPDIR", "/tmp");
    }
    const Esperado e = esperado(caso, cuenta, o.sistema);
    const auto inicio = std::chrono::steady_clock::now();
    auto corrida = ejecutar(orden, e.lineas, o.tiempo, problema);
    const auto tiempo = std::chrono::steady_clock::now() - inicio;
    borrar(*carpetaCaso);
    if (!corrida || interrumpido()) {
        return false;
    }
    const auto [r, j] = juzgarComoSeVe(e, caso.estado, std::move(*corrida), o.estricto);
    const std::size_t fallosAntes = recuento.fallos();
    const Peso p = peso(caso, o.enC, o.estricto, o.sin);
    const bool mal = terminoMal(r, caso.estado);
    const std::string linea = anotar(caso, tabla, p, j, r, o.tiempo, mal, recuento);
    escribir(linea + "\n");
    clase.casos.push_back(deClase(caso, p, j.paso(), mal, linea, tiempo));
    clase.terminoMal = clase.terminoMal || (mal && p != Peso::deC && p != Peso::apartado);
    // The first failures in full, every one with --todo.
    if (recuento.fallos() > fallosAntes && (o.todo || recuento.fallos() <= kDetallesPorOmision)) {
        escribir(detalles(e, r, j));
    }
    consola::vaciarSalida();
    return true;
}

// Only the script an interpreter is given is looked for in the current folder, since each
// case runs in a folder of its own; every other argument goes as typed.
std::vector<std::string> argumentosDe(const std::string& ejecutable, const Opciones& o) {
    std::vector<std::string> r{ejecutable};
    bool guion = esInterprete(ejecutable);
    for (std::size_t i = 1; i < o.orden.size(); ++i) {
        const std::string& a = o.orden[i];
        std::error_code e;
        const auto nombre = ruta(a);
        if (guion && !a.starts_with("-")) {
            guion = false;
            if (nombre.is_relative() && std::filesystem::is_regular_file(nombre, e)) {
                r.push_back(enUtf8(std::filesystem::absolute(nombre, e)));
                continue;
            }
        }
        r.push_back(a);
    }
    return r;
}

// What a check needs before its first case: the table, the account its cases use, the
// command; nothing when it cannot be made, and `problema` says why.
struct Preparativos {
    // cppcheck-suppress unusedStructMember ; read through the optional that holds it
    Tabla tabla;
    Pares cuenta;
    // cppcheck-suppress unusedStructMember ; read through the optional that holds it
    std::vector<std::string> argumentos;
};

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
        o.enC = !esInterprete(*ejecutable) && !esGuion(*ejecutable);
    }
    Pares cuenta;
    if (o.usuario) {
        cuenta = {{"usuario", *o.usuario}, {"clave", *o.clave}};
    }
    return Preparativos{std::move(*tabla), std::move(cuenta), argumentosDe(*ejecutable, o)};
}

// What the report says before the first case, at once.
void cabecera(const Opciones& o, const Tabla& tabla) {
    const auto conCuenta = std::find_if(tabla.casos.begin(), tabla.casos.end(),
                                        [](const Caso& c) { return !c.cuenta.empty(); });
    if (!o.usuario && conCuenta != tabla.casos.end()) {
        escribir("Sin --usuario ni --clave, los casos usan nuestra cuenta de prueba: usuario " +
                 visible(valorDe(conCuenta->cuenta, "usuario").value_or("")) + ", contraseña " +
                 visible(valorDe(conCuenta->cuenta, "clave").value_or("")) + ".\n");
    }
    escribir(visible(o.programa) + ": " + visible(tabla.resumen) + "; se espera la salida de " +
             std::string(nombreDelSistema(o.sistema)) + "\n");
    if (!seVeLaEspera()) {
        escribir(kSinEsperas);
    }
    const bool deC = std::any_of(tabla.casos.begin(), tabla.casos.end(),
                                 [](const Caso& c) { return !c.etiquetas.empty(); });
    if (!o.enC && !o.estricto && deC) {
        escribir(
            "No es un programa en C: los casos que prueban algo propio de C no cuentan "
            "(--lenguaje c para que cuenten).\n");
    }
    consola::vaciarSalida();
}

int comprobarTabla(Opciones o) {
    std::string problema;
    const auto p = preparativos(o, problema);
    if (!p) {
        return usoIncorrecto(problema);
    }
    cabecera(o, p->tabla);
    Recuento recuento;
    Entrega clase;
    for (const auto& caso : p->tabla.casos) {
        if (o.caso && caso.nombre != *o.caso) {
            continue;
        }
        if (caso.solo && *caso.solo != o.sistema) {
            ++recuento.ajenos;
            continue;
        }
        if (!correrCaso(caso, p->tabla, o, p->argumentos, p->cuenta, recuento, clase, problema)) {
            terminarSiInterrumpido();
            consola::escribirError("comprobar: " + problema + "\n");
            return consola::terminar(kEstadoUso);
        }
    }
    escribir(resumen(recuento, o.sistema) + "\n");
    if (o.paraLaClase) {
        clase.bien = recuento.bien;
        clase.cuentan = recuento.cuentan;
        consola::escribirError(enJsonDeEntrega(clase));
    }
    return consola::terminar(recuento.fallos() == 0 ? 0 : 1);
}

}  // namespace

int usoIncorrecto(std::string_view problema) {
    consola::escribirError("comprobar: " + std::string(problema) +
                           "\n«comprobar --ayuda» dice cómo se usa.\n");
    return kEstadoUso;
}

}  // namespace comprobar

int main(int argc, char** argv) {
    using namespace comprobar;
    atenderSenales();
    const auto args = cimientos::argumentos(argc, argv);
    const auto opciones = leerOpciones(args);
    if (const auto* problema = std::get_if<std::string>(&opciones)) {
        return usoIncorrecto(*problema);
    }
    const auto& o = *std::get_if<Opciones>(&opciones);
    if (o.paraLaClase) {
        cerrarseALosSuyos();
    }
    if (o.probarAparte) {
        return probarAparte();
    }
    if (o.ayuda) {
        escribir(ayuda());
        return consola::terminar(0);
    }
    if (o.lista) {
        return listar(o.casos);
    }
    if (o.casosDe) {
        return listarCasos(o);
    }
    if (o.grabar) {
        return grabarCasos(o);
    }
    if (o.clase) {
        return comprobarClase(o, carpetaDeCasos(o.casos));
    }
    return comprobarTabla(o);
}
