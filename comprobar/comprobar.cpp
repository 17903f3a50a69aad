// comprobar: runs a learner's version of one of the programs on the cases that prove ours, and
// says case by case whether it behaves the same.
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "carpeta.h"
#include "casos.h"
#include "consola.h"
#include "informe.h"
#include "juicio.h"
#include "proceso.h"
#include "reglas.h"
#include "sistema.h"

namespace comprobar {

namespace {

constexpr int kEstadoUso = 2;
// The width of the terminal the help and the list are written for.
constexpr std::size_t kColumnas = 80;
// Differences shown in full unless --todo asks for every one.
constexpr std::size_t kDetallesPorOmision = 3;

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

constexpr std::string_view kAyuda =
    "Uso: comprobar [OPCIONES] PROGRAMA EJECUTABLE [ARGUMENTOS...]\n"
    "     comprobar --lista [--casos CARPETA]\n"
    "     comprobar --ayuda\n"
    "\n"
    "Prueba tu versión de PROGRAMA (uno de los que dice «comprobar --lista») con los\n"
    "mismos casos que prueban la nuestra, y compara byte a byte lo que escribe y cómo\n"
    "termina. En Linux, EJECUTABLE corre en un terminal de comprobar, como cuando lo\n"
    "pruebas tú, y cada línea de la entrada se le teclea cuando la está esperando.\n"
    "Cada caso corre en una carpeta nueva: del guion que le das a un intérprete se\n"
    "le da la ruta completa; los demás argumentos llegan tal cual. Por ejemplo:\n"
    "  comprobar multiplo ./a.out\n"
    "  comprobar narrador python3 narrador.py\n"
    "\n"
    "Opciones:\n"
    "  --tiempo S          los segundos que tiene cada caso (5; vale 2,5 o 2.5)\n"
    "  --todo              muestra todos los casos que fallan, no solo los 3 primeros\n"
    "  --caso NOMBRE       solo ese caso\n"
    "  --lenguaje c|otro   si tu programa está en C; si no lo dices, se deduce de la\n"
    "                      orden (python3, node, un guion con #!: otro)\n"
    "  --linux, --windows  espera la salida de ese sistema: LF o CR LF al final de\n"
    "                      cada línea, -nan o -nan(ind); si no, la de este sistema\n"
    "  --usuario U --clave C\n"
    "                      para login: la cuenta que espera tu programa\n"
    "  --estricto          cuentan también las elecciones y los casos de C, y las\n"
    "                      frases del narrador deben ser las nuestras\n"
    "  --casos CARPETA     dónde están los archivos de casos\n"
    "\n"
    "Cada caso da una línea: [bien]; [MAL] y por qué; [elección] cuando lo que\n"
    "escribe lo decide quien escribe el programa (no cuenta, pero fallar sí); o\n"
    "[de C] cuando prueba algo propio de C y tu programa no está en C (no cuenta).\n"
    "En las diferencias, \\n es un fin de línea, \\r un retorno de carro, \\t un\n"
    "tabulador, · un espacio al final de una línea, \\\\ una barra invertida, \\xHH un\n"
    "byte que no es texto y \\u{HHHH} un carácter que no se ve o que cambia el orden\n"
    "del texto; los bytes se cuentan desde 0.\n"
    "\n"
    "Estado de salida: 0 cuando todos los casos que cuentan salen bien y ninguna\n"
    "elección termina mal, 1 cuando no, 2 cuando la orden no se puede cumplir.\n";

struct Opciones {
    std::chrono::milliseconds tiempo{5000};
    bool todo = false;
    bool estricto = false;
    bool ayuda = false;
    bool lista = false;
    // The program is in C: cases testing C's own types and reading count. Guessed from the
    // command unless --lenguaje says.
    bool enC = true;
    std::optional<std::string> lenguaje;
    Sistema sistema = kEsteSistema;  // whose rules the output follows
    std::optional<std::string> usuario, clave, casos, caso;
    std::string programa;
    std::vector<std::string> orden;  // the executable and its arguments
};

void escribir(std::string_view texto) { consola::escribir("%s", texto); }

int usoIncorrecto(std::string_view problema) {
    consola::escribirError("comprobar: " + std::string(problema) +
                           "\n«comprobar --ayuda» dice cómo se usa.\n");
    return kEstadoUso;
}

std::optional<std::chrono::milliseconds> segundos(std::string texto) {
    // 2,5 as a Spanish speaker writes it, or 2.5.
    std::replace(texto.begin(), texto.end(), ',', '.');
    double valor = 0;
    const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    // At least a millisecond, at most a day.
    if (error != std::errc{} || fin != texto.data() + texto.size() || !(valor >= 0.001) ||
        valor > 86400) {
        return std::nullopt;
    }
    return std::chrono::milliseconds(static_cast<long long>(valor * 1000));
}

// Options come first; the program's name ends them, and everything after the executable is
// its own arguments.
std::variant<Opciones, std::string> leerOpciones(const std::vector<std::string>& args) {
    Opciones o;
    std::size_t i = 1;
    auto valor = [&]() -> std::optional<std::string> {
        if (i + 1 >= args.size()) {
            return std::nullopt;
        }
        return args[++i];
    };
    for (; i < args.size() && args[i].starts_with("--"); ++i) {
        const std::string& a = args[i];
        if (a == "--todo") {
            o.todo = true;
        } else if (a == "--estricto") {
            o.estricto = true;
        } else if (a == "--ayuda" || a == "--help") {
            o.ayuda = true;
        } else if (a == "--lista") {
            o.lista = true;
        } else if (a == "--linux") {
            o.sistema = Sistema::linux;
        } else if (a == "--windows") {
            o.sistema = Sistema::windows;
        } else if (a == "--tiempo") {
            const auto v = valor();
            const auto t = v ? segundos(*v) : std::nullopt;
            if (!t) {
                return std::string("--tiempo pide los segundos de cada caso, de 0,001 a 86400");
            }
            o.tiempo = *t;
        } else if (a == "--lenguaje") {
            const auto v = valor();
            if (!v || (*v != "c" && *v != "otro")) {
                return std::string("--lenguaje pide «c» u «otro»");
            }
            o.lenguaje = *v;
            o.enC = *v == "c";
        } else if (a == "--usuario" || a == "--clave" || a == "--casos" || a == "--caso") {
            const auto v = valor();
            if (!v) {
                return a + " pide un valor";
            }
            (a == "--usuario" ? o.usuario
             : a == "--clave" ? o.clave
             : a == "--casos" ? o.casos
                              : o.caso) = *v;
        } else {
            return "no conozco la opción «" + visible(a) + "»";
        }
    }
    const std::size_t quedan = args.size() - i;
    if (o.ayuda) {
        if (args.size() != 2) {
            return std::string("--ayuda va sola");
        }
        return o;
    }
    if (o.lista) {
        if (quedan > 0 || args.size() != (o.casos ? 4U : 2U)) {
            return std::string("--lista va sola, o con --casos CARPETA");
        }
        return o;
    }
    if (quedan == 0) {
        return std::string("faltan el programa y el ejecutable");
    }
    if (quedan == 1) {
        return "falta el ejecutable que probar como «" + visible(args[i]) +
               "», por ejemplo: comprobar " + visible(args[i]) + " ./a.out";
    }
    o.programa = args[i];
    o.orden.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    if (o.usuario.has_value() != o.clave.has_value()) {
        return std::string("--usuario y --clave van juntas");
    }
    return o;
}

std::filesystem::path carpetaDeCasos(const std::optional<std::string>& dada) {
    if (dada) {
        return ruta(*dada);
    }
    // Installed, and in the build tree, the data files are in share/ beside bin/.
    const auto propia = cimientos::carpetaDelPrograma().value_or("");
    return (ruta(propia) / ruta("..") / ruta("share") / ruta("consolas-es") / ruta("casos"))
        .lexically_normal();
}

// `texto` cut at blanks into lines of at most kColumnas letters, each after the first begun
// with `sangria`; `cola` ends it, never cut.
std::string partido(std::string texto, std::string_view sangria, std::string_view cola) {
    std::string r;
    std::size_t letras = 0;  // on the line being made
    const std::size_t colaEn = texto.size();
    texto.append(cola);
    std::string_view resto = texto;
    while (!resto.empty()) {
        const std::size_t hecho = texto.size() - resto.size();
        const auto blanco = hecho >= colaEn ? std::string_view::npos : resto.find(' ', 1);
        const std::string_view palabra =
            resto.substr(0, hecho < colaEn ? std::min(blanco, colaEn - hecho) : blanco);
        const std::size_t largo = static_cast<std::size_t>(std::count_if(
            palabra.begin(), palabra.end(), [](char c) { return (c & 0xC0) != 0x80; }));
        if (letras > sangria.size() && letras + largo > kColumnas) {
            r.append("\n").append(sangria);
            letras = sangria.size();
            const std::string_view sinBlanco = palabra.substr(palabra.starts_with(' ') ? 1 : 0);
            r.append(sinBlanco);
            letras += largo - (palabra.size() - sinBlanco.size());
        } else {
            r.append(palabra);
            letras += largo;
        }
        resto.remove_prefix(palabra.size());
    }
    return r + "\n";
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

// What is shown of a case that did not pass: its input, how its output differs, what it
// wrote on standard error.
void detallar(const Esperado& e, const Resultado& r, const Juicio& j) {
    std::string entrada;
    for (const auto& l : e.lineas) {
        entrada += l;
    }
    escribir("    entrada: " +
             (entrada.empty() ? std::string("(ninguna)") : visibleCorto(entrada)) + "\n");
    if (j.salidaDistinta) {
        // Against the right output nearest in length to what came.
        auto distancia = [&](const std::string& t) {
            return t.size() > r.salida.size() ? t.size() - r.salida.size()
                                              : r.salida.size() - t.size();
        };
        const std::string& contra =
            e.salidaOculta && distancia(*e.salidaOculta) < distancia(e.salida) ? *e.salidaOculta
                                                                               : e.salida;
        std::string d = diferencias(contra, r.salida, r.llegados);
        for (std::size_t i = 0; i < d.size();) {
            const auto fin = d.find('\n', i);
            escribir("    " + d.substr(i, fin - i) + "\n");
            i = fin + 1;
        }
    }
    if (j.sinPregunta) {
        const std::size_t k = *j.sinPregunta;
        const std::size_t hasta = std::min(r.esperas[k], r.salida.size());
        escribir("    al esperar la línea " + std::to_string(k + 1) + " («" +
                 visibleCorto(e.lineas[k]) + "») había mostrado " + std::to_string(hasta) +
                 " bytes: «" + visibleCorto(std::string_view(r.salida).substr(0, hasta)) + "»\n");
        escribir(std::string("    ") +
                 (j.salidaDistinta ? "además, la salida es distinta"
                                   : "el resto está bien: la salida entera es la esperada") +
                 "\n    para mostrar la pregunta antes de leer: fflush(stdout) tras el printf "
                 "en C, print(..., flush=True) en Python\n");
    }
    if (!r.error.empty()) {
        escribir("    salida de error: " + visibleCorto(r.error, r.llegadosError) + "\n");
    }
}

// How the cases of one table went.
struct Cuenta {
    std::size_t cuentan = 0, bien = 0;
    std::size_t elecciones = 0, eleccionesMal = 0;  // choices, and those that ended badly
    std::size_t deC = 0;                            // set apart for another language
    std::size_t ajenos = 0;                         // for the other system only
    std::size_t detallados = 0;
};

std::string plural(std::size_t n, std::string_view uno, std::string_view varios) {
    return std::to_string(n) + " " + std::string(n == 1 ? uno : varios);
}

// Where a case's tags test C, and the program is not in C: what they test, in words.
std::optional<std::string> deC(const Caso& caso, const Tabla& tabla, const Opciones& o) {
    if (o.enC || o.estricto || caso.etiquetas.empty()) {
        return std::nullopt;
    }
    std::string r;
    for (const auto& etiqueta : caso.etiquetas) {
        r += (r.empty() ? "" : "; ") + visible(valorDe(tabla.etiquetas, etiqueta).value_or(""));
    }
    return r;
}

// The case's line of the report, and its count.
std::string veredicto(const Caso& caso, const Tabla& tabla, const Opciones& o, const Juicio& j,
                      bool mal, Cuenta& cuenta) {
    const bool paso = j.fallos.empty();
    std::string todos;
    // A chosen output that differs is no fault: only the rest is said.
    for (std::size_t i = caso.eleccion && !o.estricto && j.salidaDistinta ? 1 : 0;
         i < j.fallos.size(); ++i) {
        todos += (todos.empty() ? "" : "; ") + j.fallos[i];
    }
    const std::string nombre = visible(caso.nombre);
    if (const auto porQue = deC(caso, tabla, o)) {
        ++cuenta.deC;
        return "[de C] " + nombre + ": " + (paso ? std::string("igual") : j.fallos.front()) +
               "; prueba " + *porQue + "; no cuenta";
    }
    if (caso.eleccion && !o.estricto) {
        ++cuenta.elecciones;
        const std::string eleccion = visible(*caso.eleccion);
        if (mal) {
            ++cuenta.eleccionesMal;
            return "[MAL] " + nombre + ": " + todos + " (lo que escriba aquí lo eliges tú, " +
                   eleccion + ", pero no puede terminar así)";
        }
        return "[elección] " + nombre + ": " +
               (paso ? std::string("igual") : std::string("distinta")) +
               "; depende de una elección (" + eleccion + "); no cuenta";
    }
    ++cuenta.cuentan;
    cuenta.bien += paso ? 1U : 0U;
    std::string linea = (paso ? "[bien] " : "[MAL] ") + nombre;
    if (!paso) {
        linea += ": " + todos;
    } else if (j.enForma) {
        linea += ": la historia tiene la forma pedida, con frases propias";
    }
    return linea;
}

// The last line: the same count of cases for every program checked against the table.
std::string resumen(const Cuenta& c, const Opciones& o) {
    std::string r = std::to_string(c.bien) + " de " + plural(c.cuentan, "caso", "casos") +
                    (c.cuentan == 1 ? " igual" : " iguales");
    if (c.elecciones > 0) {
        r += "; " + plural(c.elecciones, "depende de una elección y no cuenta",
                           "dependen de una elección y no cuentan");
        if (c.eleccionesMal > 0) {
            r += ", pero " + plural(c.eleccionesMal, "terminó mal", "terminaron mal");
        }
    }
    if (c.deC > 0) {
        r += "; " + plural(c.deC, "prueba algo propio de C y no cuenta",
                           "prueban algo propio de C y no cuentan");
    }
    if (c.ajenos > 0) {
        const Sistema otro = o.sistema == Sistema::linux ? Sistema::windows : Sistema::linux;
        r += "; " + std::to_string(c.ajenos) + (c.ajenos == 1 ? " es" : " son") + " solo de " +
             std::string(nombreDelSistema(otro));
    }
    return r;
}

// Runs one case; false when it could not be run at all (`problema` says why).
bool correrCaso(const Caso& caso, const Tabla& tabla, const Opciones& o,
                const std::vector<std::string>& argumentos, const Pares& cuenta, Cuenta& totales,
                std::string& problema) {
    const auto carpetaCaso = carpetaNueva(problema);
    Orden orden{argumentos, {}, {}};
    if (!carpetaCaso || !preparar(caso, *carpetaCaso, orden, problema)) {
        if (carpetaCaso) {
            borrar(*carpetaCaso);
        }
        return false;
    }
    const Esperado e = esperado(caso, cuenta, o.sistema);
    const auto corrida = ejecutar(orden, e.lineas, o.tiempo, problema);
    borrar(*carpetaCaso);
    if (!corrida || interrumpido()) {
        return false;
    }
    Resultado r = *corrida;
    Juicio j = juzgar(e, caso.estado, r, o.tiempo, o.estricto);
    if (!j.fallos.empty() && !r.error.empty()) {
        // Its prompts may be on standard error, as Python's input() writes them at a terminal:
        // judged as the terminal showed it, when that explains what was wrong.
        Resultado visto = comoSeVe(r);
        Juicio otro = juzgar(e, caso.estado, visto, o.tiempo, o.estricto);
        if (otro.fallos.empty() || (j.sinPregunta && !otro.sinPregunta) ||
            (j.salidaDistinta && visto.error.empty())) {
            r = std::move(visto);
            j = std::move(otro);
        }
    }
    const bool mal = terminoMal(r, caso.estado);
    const std::size_t fallosAntes = totales.cuentan - totales.bien + totales.eleccionesMal;
    escribir(veredicto(caso, tabla, o, j, mal, totales) + "\n");
    const bool fallo = totales.cuentan - totales.bien + totales.eleccionesMal > fallosAntes;
    if (fallo && (o.todo || totales.detallados < kDetallesPorOmision)) {
        ++totales.detallados;
        detallar(e, r, j);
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

int comprobarTabla(Opciones o) {
    std::string problema;
    const auto carpeta = carpetaDeCasos(o.casos);
    const auto tabla = leerTabla(carpeta / ruta(o.programa + ".json"), problema);
    if (!tabla) {
        return usoIncorrecto(!problema.empty() ? problema
                                               : "no hay casos de «" + visible(o.programa) +
                                                     "» en " + enUtf8(carpeta) +
                                                     "; «comprobar --lista» dice de qué "
                                                     "programas los hay");
    }
    const auto ejecutable = ubicar(o.orden[0], problema);
    if (!ejecutable) {
        return usoIncorrecto(problema);
    }
    if (o.caso && std::none_of(tabla->casos.begin(), tabla->casos.end(),
                               [&](const Caso& c) { return c.nombre == *o.caso; })) {
        return usoIncorrecto(o.programa + " no tiene el caso «" + visible(*o.caso) + "»");
    }
    if (!o.lenguaje) {
        o.enC = !esInterprete(*ejecutable) && !esGuion(*ejecutable);
    }
    const auto argumentos = argumentosDe(*ejecutable, o);
    const auto conCuenta = std::find_if(tabla->casos.begin(), tabla->casos.end(),
                                        [](const Caso& c) { return !c.cuenta.empty(); });
    if (o.usuario && conCuenta == tabla->casos.end()) {
        return usoIncorrecto("--usuario y --clave solo valen para login");
    }
    Pares cuenta;
    if (o.usuario) {
        cuenta = {{"usuario", *o.usuario}, {"clave", *o.clave}};
    } else if (conCuenta != tabla->casos.end()) {
        escribir("Sin --usuario ni --clave, los casos usan nuestra cuenta de prueba: usuario " +
                 visible(valorDe(conCuenta->cuenta, "usuario").value_or("")) + ", contraseña " +
                 visible(valorDe(conCuenta->cuenta, "clave").value_or("")) + ".\n");
    }
    escribir(visible(o.programa) + ": " + visible(tabla->resumen) + "; se espera la salida de " +
             std::string(nombreDelSistema(o.sistema)) + "\n");
    if (!seVeLaEspera()) {
        escribir(kSinEsperas);
    }
    if (!o.enC && !o.estricto &&
        std::any_of(tabla->casos.begin(), tabla->casos.end(),
                    [](const Caso& c) { return !c.etiquetas.empty(); })) {
        escribir(
            "No es un programa en C: los casos que prueban algo propio de C no cuentan "
            "(--lenguaje c para que cuenten).\n");
    }
    consola::vaciarSalida();

    Cuenta totales;
    for (const auto& caso : tabla->casos) {
        if (o.caso && caso.nombre != *o.caso) {
            continue;
        }
        if (caso.solo && *caso.solo != o.sistema) {
            ++totales.ajenos;
            continue;
        }
        if (!correrCaso(caso, *tabla, o, argumentos, cuenta, totales, problema)) {
            terminarSiInterrumpido();
            consola::escribirError("comprobar: " + problema + "\n");
            return consola::terminar(kEstadoUso);
        }
    }
    escribir(resumen(totales, o) + "\n");
    return consola::terminar(totales.bien == totales.cuentan && totales.eleccionesMal == 0 ? 0 : 1);
}

}  // namespace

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
    if (o.ayuda) {
        escribir(kAyuda);
        return consola::terminar(0);
    }
    if (o.lista) {
        return listar(o.casos);
    }
    return comprobarTabla(o);
}
