// comprobar: runs a learner's version of one of the programs on the cases that prove ours, and
// says case by case whether it behaves the same.
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "archivo.h"
#include "carpeta.h"
#include "casos.h"
#include "consola.h"
#include "informe.h"
#include "juicio.h"
#include "proceso.h"
#include "reglas.h"

namespace comprobar {

namespace {

constexpr int kEstadoUso = 2;
// Differences shown in full unless --todo asks for every one.
constexpr std::size_t kDetallesPorOmision = 3;

#ifdef _WIN32
constexpr Sistema kEsteSistema = Sistema::windows;
#else
constexpr Sistema kEsteSistema = Sistema::linux;
#endif

constexpr std::string_view kAyuda =
    "Uso: comprobar [OPCIONES] PROGRAMA EJECUTABLE [ARGUMENTOS...]\n"
    "     comprobar --lista\n"
    "     comprobar --ayuda\n"
    "\n"
    "Prueba tu versión de PROGRAMA (uno de los que dice «comprobar --lista») con los mismos\n"
    "casos que prueban la nuestra. A EJECUTABLE, con sus ARGUMENTOS, se le teclea la entrada de\n"
    "cada caso línea a línea, cada una cuando ha tomado la anterior, y se compara byte a byte lo\n"
    "que escribe y su estado de salida. Cada caso corre en una carpeta nueva: un argumento que\n"
    "nombra un archivo de aquí se le da con su ruta completa. Por ejemplo:\n"
    "  comprobar multiplo ./a.out\n"
    "  comprobar narrador python3 narrador.py\n"
    "\n"
    "Opciones:\n"
    "  --tiempo S           los segundos que tiene cada caso (5)\n"
    "  --todo               muestra todas las diferencias, no solo las 3 primeras\n"
    "  --caso NOMBRE        solo ese caso\n"
    "  --linux, --windows   espera lo que escribe un programa en ese sistema: LF o CR LF al\n"
    "                       final de cada línea, -nan o -nan(ind); sin ellas, en este\n"
    "  --usuario U --clave C\n"
    "                       para login: la cuenta que espera tu programa\n"
    "  --estricto           cuentan también los casos que dependen de una elección, y las\n"
    "                       frases del narrador deben ser las nuestras\n"
    "  --casos CARPETA      dónde están los archivos de casos\n"
    "\n"
    "Cada caso da una línea: [bien], [MAL] y por qué, o [elección] cuando lo que hace depende de\n"
    "una elección de quien escribe el programa; esos no cuentan. En las diferencias, \\n es un\n"
    "fin de línea, \\r un retorno de carro, \\t un tabulador, · un blanco al final de una línea,\n"
    "\\\\ una barra invertida, \\xHH un byte que no es texto y \\u{HHHH} un carácter que no se ve\n"
    "o que cambia el orden del texto.\n"
    "\n"
    "Antes de leer, un programa debe mostrar su pregunta: por una tubería, printf guarda el texto\n"
    "hasta que se vacía la salida, así que llama a fflush(stdout) antes de cada scanf.\n"
    "\n"
    "Estado de salida: 0 cuando todos los casos que cuentan salen bien, 1 cuando alguno no, 2\n"
    "cuando la orden no se puede cumplir.\n";

struct Opciones {
    std::chrono::milliseconds tiempo{5000};
    bool todo = false;
    bool estricto = false;
    Sistema sistema = kEsteSistema;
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

std::optional<std::chrono::milliseconds> segundos(std::string_view texto) {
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
        } else if (a == "--linux") {
            o.sistema = Sistema::linux;
        } else if (a == "--windows") {
            o.sistema = Sistema::windows;
        } else if (a == "--tiempo") {
            const auto v = valor();
            const auto t = v ? segundos(*v) : std::nullopt;
            if (!t) {
                return std::string("--tiempo pide los segundos de cada caso, de 0.001 a 86400");
            }
            o.tiempo = *t;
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
            return "no conozco la opción «" + a + "»";
        }
    }
    if (args.size() - i < 2) {
        return std::string("faltan el programa y el ejecutable");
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
    const auto propia = acceso::carpetaDelPrograma().value_or("");
    return ruta(propia) / ruta("..") / ruta("share") / ruta("consolas-es") / ruta("casos");
}

int listar(const std::optional<std::string>& carpeta) {
    std::vector<std::string> problemas;
    const auto tablas = leerTablas(carpetaDeCasos(carpeta), problemas);
    if (tablas.empty()) {
        return usoIncorrecto(problemas.empty() ? "no hay archivos de casos" : problemas.front());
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
        escribir(programa + std::string(ancho + 2 - programa.size(), ' ') + visible(t.resumen) +
                 " (" + std::to_string(t.casos.size()) + " casos)\n");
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
        std::string d = diferencias(e.salida, r.salida, r.llegados);
        for (std::size_t i = 0; i < d.size();) {
            const auto fin = d.find('\n', i);
            escribir("    " + d.substr(i, fin - i) + "\n");
            i = fin + 1;
        }
    }
    if (j.sinPregunta) {
        const std::size_t k = *j.sinPregunta;
        const std::size_t hasta = r.tomadas[k];
        escribir(
            "    al tomar la línea " + std::to_string(k + 1) + " («" + visibleCorto(e.lineas[k]) +
            "») había escrito " + std::to_string(hasta) + " bytes: «" +
            visibleCorto(std::string_view(r.salida).substr(0, std::min(hasta, r.salida.size()))) +
            "»; primera diferencia en el byte " + std::to_string(hasta) + "\n");
    }
    if (!r.error.empty()) {
        escribir("    salida de error: " + visibleCorto(r.error, r.llegadosError) + "\n");
    }
}

int comprobarTabla(const Opciones& o) {
    std::string problema;
    const auto carpeta = carpetaDeCasos(o.casos);
    const auto tabla = leerTabla(carpeta / ruta(o.programa + ".json"), problema);
    if (!tabla) {
        return usoIncorrecto(!problema.empty() ? problema
                                               : "no hay casos de «" + o.programa +
                                                     "»; «comprobar --lista» dice de qué "
                                                     "programas los hay");
    }
    const auto ejecutable = ubicar(o.orden[0], problema);
    if (!ejecutable) {
        return usoIncorrecto(problema);
    }
    if (o.caso && std::none_of(tabla->casos.begin(), tabla->casos.end(),
                               [&](const Caso& c) { return c.nombre == *o.caso; })) {
        return usoIncorrecto(o.programa + " no tiene el caso «" + *o.caso + "»");
    }
    // Each case runs in a folder of its own: an argument naming a file here, such as a
    // script, is given with its full path.
    std::vector<std::string> argumentos{*ejecutable};
    for (std::size_t i = 1; i < o.orden.size(); ++i) {
        std::error_code e;
        const auto nombre = ruta(o.orden[i]);
        argumentos.push_back(std::filesystem::exists(nombre, e) && nombre.is_relative()
                                 ? enUtf8(std::filesystem::absolute(nombre, e))
                                 : o.orden[i]);
    }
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
    escribir(visible(o.programa) + ": " + visible(tabla->resumen) + "; lo que escribe en " +
             std::string(nombreDelSistema(o.sistema)) + "\n");

    std::size_t cuentan = 0, bien = 0, elecciones = 0, ajenos = 0, detallados = 0;
    for (const auto& caso : tabla->casos) {
        if (o.caso && caso.nombre != *o.caso) {
            continue;
        }
        if (caso.solo && *caso.solo != o.sistema) {
            ++ajenos;
            continue;
        }
        const auto carpetaCaso = carpetaNueva(problema);
        Orden orden{argumentos, {}, {}};
        if (!carpetaCaso || !preparar(caso, *carpetaCaso, orden, problema)) {
            if (carpetaCaso) {
                borrar(*carpetaCaso);
            }
            consola::escribirError("comprobar: " + problema + "\n");
            return consola::terminar(kEstadoUso);
        }
        const Esperado e = esperado(caso, cuenta, o.sistema);
        const auto r = ejecutar(orden, e.lineas, o.tiempo, problema);
        borrar(*carpetaCaso);
        if (!r) {
            consola::escribirError("comprobar: " + problema + "\n");
            return consola::terminar(kEstadoUso);
        }
        const Juicio j = juzgar(e, caso.estado, *r, o.tiempo, o.estricto);
        const bool paso = j.fallos.empty();
        // Where the output is a choice, ending by a signal or past the time is still a fault.
        const bool abrupto = r->fin != Resultado::Fin::normal;
        const bool cuentaEste = !caso.eleccion || o.estricto || abrupto;
        const bool eleccion = caso.eleccion && !o.estricto;
        std::string todos;
        // A chosen output that differs is no fault: only the rest is said.
        for (std::size_t i = eleccion && abrupto && j.salidaDistinta ? 1 : 0; i < j.fallos.size();
             ++i) {
            todos += (todos.empty() ? "" : "; ") + j.fallos[i];
        }
        std::string linea;
        if (!cuentaEste) {
            ++elecciones;
            linea = "[elección] " + visible(caso.nombre) + ": " +
                    (paso ? std::string("igual") : todos) + "; depende de una elección (" +
                    visible(*caso.eleccion) + "); no cuenta";
        } else {
            ++cuentan;
            bien += paso ? 1U : 0U;
            linea = (paso ? "[bien] " : "[MAL] ") + visible(caso.nombre);
            if (!paso) {
                linea += ": " + todos;
            } else if (j.enForma) {
                linea += ": la historia tiene la forma pedida, con frases propias";
            }
            if (eleccion) {
                linea += " (lo que escribe depende de una elección; terminar así, no)";
            }
        }
        escribir(linea + "\n");
        if (!paso && cuentaEste && (o.todo || detallados < kDetallesPorOmision)) {
            ++detallados;
            detallar(e, *r, j);
        }
        consola::vaciarSalida();
    }
    std::string resumen =
        std::to_string(bien) + " de " + std::to_string(cuentan) + " casos iguales";
    if (elecciones > 0) {
        resumen += "; " + std::to_string(elecciones) +
                   (elecciones == 1 ? " depende de una elección y no cuenta"
                                    : " dependen de una elección y no cuentan");
    }
    if (ajenos > 0) {
        const Sistema otro = o.sistema == Sistema::linux ? Sistema::windows : Sistema::linux;
        resumen += "; " + std::to_string(ajenos) + (ajenos == 1 ? " es" : " son") + " solo de " +
                   std::string(nombreDelSistema(otro));
    }
    escribir(resumen + "\n");
    return consola::terminar(bien == cuentan ? 0 : 1);
}

}  // namespace

}  // namespace comprobar

int main(int argc, char** argv) {
    using namespace comprobar;
    const auto args = acceso::argumentos(argc, argv);
    if (args.size() == 2 && (args[1] == "--ayuda" || args[1] == "--help")) {
        escribir(kAyuda);
        return consola::terminar(0);
    }
    if (args.size() >= 2 && args[1] == "--lista") {
        std::optional<std::string> carpeta;
        if (args.size() == 4 && args[2] == "--casos") {
            carpeta = args[3];
        } else if (args.size() != 2) {
            return usoIncorrecto("--lista va sola, o con --casos CARPETA");
        }
        return listar(carpeta);
    }
    const auto opciones = leerOpciones(args);
    if (const auto* problema = std::get_if<std::string>(&opciones)) {
        return usoIncorrecto(*problema);
    }
    return comprobarTabla(std::get<Opciones>(opciones));
}
