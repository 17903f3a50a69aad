/*
 * Turns the command line into an Opciones, or into a sentence saying what is wrong with it, and
 * writes the help. Options are rows of one table, built on first use: the reader looks a word up
 * there and calls the row's setter, and the help prints the same rows, so a row added is both read
 * and explained. A setter answers nothing or a complaint, and the first complaint ends the
 * reading. Combinations that no single setter can see are judged once the options are read, and
 * then the remaining words are shared out among program, command and input files.
 */
#include "opciones/opciones.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>

#include "consola.h"
#include "juicio/lenguaje.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// What ends the options; with --grabar, what goes before the command.
constexpr std::string_view kFinDeOpciones = "--";
// Given both when too few words follow --grabar PROGRAMA and when a "--" leaves one of its sides
// empty.
constexpr std::string_view kUsoDeGrabar =
    "--grabar PROGRAMA pide el ejecutable y al menos un archivo de entrada: EJECUTABLE "
    "ENTRADA..., o ENTRADA... -- ORDEN... para un intérprete (-- python3 ref.py)";

// Where an option's help begins.
constexpr std::size_t kSangria = 22;

// How an option sets `o` from its value: nothing, or what is wrong with the value.
using Poner = std::function<std::optional<std::string>(Opciones& o, const std::string& valor)>;

// One option: its name, its value's name ("" when it takes none), what it does, and how it
// sets `o`.
struct Opcion {
    // A view, as is the next field: the text must outlive the table, which lasts as long as the
    // process, so rows give literals.
    std::string_view nombre;
    // Besides naming the value in the help, it tells leerOpciones whether to take the next
    // argument: when it is empty, that argument is left alone.
    std::string_view valor;
    // A string of its own, not a view, because some rows build it from the default they describe.
    std::string ayuda;
    Poner poner;
};

// The value kept as it is typed, in `campo` (of Opciones, or of the Comprobacion it carries).
template <typename Campo, typename De>
Poner guardar(Campo De::*campo) {
    // De is deduced apart from Opciones because &Opciones::usuario is a pointer to a member of
    // Comprobacion, where the field is declared; .* applies it to the derived object all the same.
    // Given twice, an option keeps its last value.
    return [campo](Opciones& o, const std::string& v) -> std::optional<std::string> {
        o.*campo = v;
        return std::nullopt;
    };
}

// An option with no value: `campo` set to `valor`.
template <typename Campo, typename De>
Poner poner(Campo De::*campo, Campo valor) {
    // The value is fixed when the table is built, so several rows can share a field: --linux and
    // --windows both set sistema, and the last one typed wins.
    return [campo, valor](Opciones& o, const std::string&) -> std::optional<std::string> {
        o.*campo = valor;
        return std::nullopt;
    };
}

// A whole number from `minimo` to `maximo`, as typed.
std::optional<std::size_t> numero(const std::string& texto, std::size_t minimo,
                                  std::size_t maximo) {
    // from_chars takes no sign or leading blank for an unsigned type, and reports an overflow as
    // an error. The test of fin refuses what it would leave unread: "12x" gives 12 but stops at
    // the x.
    std::size_t valor = 0;
    const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    if (error != std::errc{} || fin != texto.data() + texto.size() || valor < minimo ||
        valor > maximo) {
        return std::nullopt;
    }
    return valor;
}

// A real number as typed, 2,5 or 2.5.
std::optional<double> real(std::string texto) {
    // from_chars knows the point alone, whatever the locale, so the comma becomes one in this
    // copy. "1.000,5" turns into "1.000.5", stops at the second point and is refused.
    std::replace(texto.begin(), texto.end(), ',', '.');
    double valor = 0;
    const auto [fin, error] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    // isfinite is needed because from_chars also reads "inf" and "nan", and a nan would pass the
    // callers' range tests, since its comparisons are false. Negative numbers do get through: each
    // caller sets its own range.
    if (error != std::errc{} || fin != texto.data() + texto.size() || !std::isfinite(valor)) {
        return std::nullopt;
    }
    return valor;
}

// A part from 0 to 1 as a Spanish sentence writes it, to two decimals: "0,75", "1".
std::string parteConComa(double parte) {
    // Rounded, not cut: 0.29 * 100 is slightly under 29 in a double and would come out as 28.
    const long long centesimas = std::llround(parte * 100);
    std::string r = std::to_string(centesimas / 100);
    // 0.75 gives 75 hundredths and "0,75"; 0.5 gives 50, whose last zero is dropped, "0,5"; 0.05
    // gives 5 and keeps its zero in the middle, "0,05"; 1 gives 100 and has no comma.
    if (centesimas % 100 != 0) {
        r.push_back(',');
        r.push_back(static_cast<char>('0' + centesimas % 100 / 10));
        if (centesimas % 10 != 0) {
            r.push_back(static_cast<char>('0' + centesimas % 10));
        }
    }
    return r;
}

// A case's credit for a kind of fault, from 0 to 1 as typed (0,75 or 0.75), into `campo`.
Poner parteDelCredito(double Creditos::*campo, std::string_view opcion) {
    // campo picks the member inside o.creditos, so --forma and --tarde share the range and the
    // wording. Both ends are allowed: 0 gives the case nothing and 1 gives it whole. opcion is
    // captured as a view and must be a literal.
    return [campo, opcion](Opciones& o, const std::string& v) -> std::optional<std::string> {
        const auto n = real(v);
        if (!n || *n < 0 || *n > 1) {
            return std::string(opcion) + " pide lo que vale el caso, de 0 a 1 (como 0,5)";
        }
        o.creditos.*campo = *n;
        return std::nullopt;
    };
}

// A time as typed in seconds, from kTiempoMinimo to kTiempoMaximo.
std::optional<std::chrono::milliseconds> segundos(const std::string& texto) {
    // The limits are brought to seconds to be compared with what was typed. The range is checked
    // before the conversion, so the number fits when it is cast; the cast drops any fraction of a
    // millisecond: "2,5" gives 2500 ms, and "2,0019" gives 2001.
    const auto valor = real(texto);
    const double minimo = static_cast<double>(kTiempoMinimo.count()) / 1000.0;
    const double maximo = static_cast<double>(kTiempoMaximo.count()) / 1000.0;
    if (!valor || *valor < minimo || *valor > maximo) {
        return std::nullopt;
    }
    return std::chrono::milliseconds(static_cast<long long>(*valor * 1000));
}

// A time in seconds as typed, into `campo`; `problema` and the range when it is not one.
Poner enSegundos(std::chrono::milliseconds Opciones::*campo, const std::string& problema) {
    // problema is captured by copy: the rows pass a literal, and the string made from it is gone
    // before the setter is ever called.
    return [campo, problema](Opciones& o, const std::string& v) -> std::optional<std::string> {
        const auto t = segundos(v);
        if (!t) {
            return problema + ", de " + segundosEnPalabras(kTiempoMinimo) + " a " +
                   segundosEnPalabras(kTiempoMaximo);
        }
        o.*campo = *t;
        return std::nullopt;
    };
}

// What a check takes: its limits, which output it expects, which cases count.
std::vector<Opcion> deLaComprobacion() {
    return {
        {"--tiempo", "S", "los segundos que tiene cada caso; vale 2,5 o 2.5",
         enSegundos(&Opciones::tiempo, "--tiempo pide los segundos de cada caso")},
        {"--cpu", "S",
         "los segundos de procesador que tiene cada caso (si no, " +
             segundosEnPalabras(kCpuPorOmision) + "): uno que calcula sin fin acaba antes",
         enSegundos(&Opciones::cpu, "--cpu pide los segundos de procesador de cada caso")},
        {"--todo", "", "muestra todos los casos que fallan, no solo los primeros",
         poner(&Opciones::todo, true)},
        {"--caso", "NOMBRE", "solo ese caso", guardar(&Opciones::caso)},
        {"--lenguaje", "c|c++|otro",
         "en qué está tu programa; si no lo dices, se deduce de la orden (python3, node, un "
         "guion con #!: otro) o del ejecutable (con la biblioteca de C++: c++)",
         [](Opciones& o, const std::string& v) -> std::optional<std::string> {
             // On success the language goes straight into enLenguaje, the field that decides which
             // tagged cases count.
             if (!leerLenguaje(v, o.enLenguaje)) {
                 return std::string("--lenguaje pide «c», «c++» u «otro»");
             }
             // Also kept as typed because its presence is what stops preparativos from guessing
             // the language from the executable and overwriting enLenguaje.
             o.lenguaje = v;
             return std::nullopt;
         }},
        {"--linux", "",
         "espera la salida de Linux (LF al final de cada línea, -nan); si no, la de este "
         "sistema",
         poner(&Opciones::sistema, Sistema::linux)},
        {"--windows", "", "espera la salida de Windows (CR LF, -nan(ind))",
         poner(&Opciones::sistema, Sistema::windows)},
        {"--usuario", "U", "para login: el usuario que espera tu programa (con --clave)",
         guardar(&Opciones::usuario)},
        {"--clave", "C", "para login: su contraseña (con --usuario)", guardar(&Opciones::clave)},
        {"--estricto", "",
         "cuentan también las elecciones y los casos de C, y las frases del narrador deben ser "
         "las nuestras",
         poner(&Opciones::estricto, true)},
        {"--casos", "CARPETA", "dónde están los archivos de casos", guardar(&Opciones::casos)},
        {"--sin", "ETIQUETA",
         "aparta los casos con esa etiqueta: se muestran, pero no cuentan (se puede repetir)",
         [](Opciones& o, const std::string& v) -> std::optional<std::string> {
             // Added to the list, so repeating the option sets several tags apart. Whether the tag
             // exists is not known here: preparativos checks it against the program's table.
             o.sin.push_back(v);
             return std::nullopt;
         }},
    };
}

// The other modes, and the memory a run may take, which a class's runs always have.
std::vector<Opcion> deOtrosModos() {
    return {
        {"--casos-de", "PROGRAMA", "dice los casos de PROGRAMA, con sus etiquetas",
         guardar(&Opciones::casosDe)},
        {"--grabar", "PROGRAMA",
         "escribe PROGRAMA.json (en la carpeta de --casos, o en esta) con un caso por cada "
         "archivo de entrada: lo que escribe el EJECUTABLE que sigue, con él tecleado",
         guardar(&Opciones::grabar)},
        {"--memoria", "MiB",
         "la memoria que puede tomar cada caso; con --clase, " + std::to_string(kMemoriaDeClase) +
             " si no lo dices",
         [](Opciones& o, const std::string& v) -> std::optional<std::string> {
             // Starts at 1 because a memoria of 0 means no limit, which is what leaving the option
             // out gives.
             const auto m = numero(v, 1, kMemoriaMaxima);
             if (!m) {
                 return "--memoria pide los MiB de cada caso, de 1 a " +
                        std::to_string(kMemoriaMaxima);
             }
             o.memoria = *m;
             return std::nullopt;
         }},
        {"--clase", "CARPETA",
         "comprueba a toda una clase: en CARPETA, una carpeta por alumno con sus programas "
         "(PROGRAMA.c, .cpp, .py o el ejecutable); da una tabla",
         guardar(&Opciones::clase)},
    };
}

// A class's marks, its pages to hand back and its reruns.
std::vector<Opcion> deLasNotas() {
    return {
        {"--alumno", "NOMBRE",
         "con --clase, comprueba de nuevo solo a ese alumno (su nombre o su número; se puede "
         "repetir) y toma de los demás sus últimos resultados",
         [](Opciones& o, const std::string& v) -> std::optional<std::string> {
             // Each use adds a student. A list with anyone in it also marks the command as one for
             // a class, in problemaDelResto.
             o.alumnos.push_back(v);
             return std::nullopt;
         }},
        {"--informes", "CARPETA",
         "con --clase, una página por alumno en CARPETA, con lo suyo y nada de los demás, "
         "para devolvérsela; de una clase descargada de la plataforma, también CARPETA.zip, "
         "para subirlas todas de una vez",
         guardar(&Opciones::informes)},
        {"--hoja", "HOJA.csv",
         "con --clase descargada de la plataforma, su hoja de calificaciones tal como se "
         "descarga (con --hoja-llena)",
         guardar(&Opciones::hoja)},
        {"--hoja-llena", "ARCHIVO",
         "con --hoja, la escribe en ARCHIVO con la nota de cada alumno, los comentarios y la "
         "fecha, para subirla a la plataforma",
         guardar(&Opciones::hojaLlena)},
        {"--sobre", "N", "con --clase, la nota más alta (si no, 10); vale 100 o 7,5",
         [](Opciones& o, const std::string& v) -> std::optional<std::string> {
             // Reads a comma or a point, so "7,5" is 7.5. Zero is refused along with the
             // negatives.
             const auto n = real(v);
             if (!n || *n <= 0 || *n > 1e6) {
                 return std::string("--sobre pide la nota más alta, un número mayor que 0");
             }
             o.sobre = *n;
             return std::nullopt;
         }},
        {"--forma", "F",
         "con --clase, lo que vale un caso que solo difiere en la forma (tildes, mayúsculas, "
         "blancos, finales de línea o la codificación), de 0 a 1 (si no, " +
             parteConComa(kCreditoDeForma) + "; 0: nada)",
         parteDelCredito(&Creditos::forma, "--forma")},
        {"--tarde", "F",
         "con --clase, lo que vale un caso con la salida igual que muestra una pregunta "
         "después de leer su respuesta, de 0 a 1 (si no, " +
             parteConComa(kCreditoDeTarde) + "; 0: nada)",
         parteDelCredito(&Creditos::tarde, "--tarde")},
        {"--pesos", "P",
         "con --clase, lo que pesa cada programa en la nota: «multiplo=2,hola=0,5» o un "
         "archivo con una línea «programa=peso» por programa; los demás pesan 1",
         guardar(&Opciones::pesos)},
    };
}

// What only a class takes: how many at a time, what builds and runs its sources, its files.
std::vector<Opcion> deLaClase() {
    return {
        {"-j", "N", "con --clase, cuántos programas se comprueban a la vez (si no, uno por núcleo)",
         [](Opciones& o, const std::string& v) -> std::optional<std::string> {
             // Starts at 1 because problemaDelResto takes hilos above 0 as the sign that -j was
             // typed.
             const auto n = numero(v, 1, 256);
             if (!n) {
                 return std::string("-j pide cuántos a la vez, de 1 a 256");
             }
             o.hilos = *n;
             return std::nullopt;
         }},
        {"--cc", "ORDEN",
         "con --clase, el compilador de C (si no, " + std::string(kCompiladorC) + ")",
         guardar(&Opciones::cc)},
        {"--c++", "ORDEN", "con --clase, el de C++ (si no, " + std::string(kCompiladorCxx) + ")",
         guardar(&Opciones::cxx)},
        {"--python", "ORDEN",
         "con --clase, lo que ejecuta los .py (si no, " + std::string(kPython) + ")",
         guardar(&Opciones::python)},
        {"--csv", "ARCHIVO", "con --clase, la tabla para un libro de notas",
         guardar(&Opciones::csv)},
        {"--json", "ARCHIVO", "con --clase, cada caso de cada alumno, en JSON",
         guardar(&Opciones::json)},
        {"--junit", "ARCHIVO", "con --clase, en XML de JUnit, para una plataforma",
         guardar(&Opciones::junit)},
        {"--html", "ARCHIVO", "con --clase, una página con la tabla y los detalles",
         guardar(&Opciones::html)},
        {"--compilacion", "S",
         "con --clase, los segundos que tiene cada compilación (si no, " +
             segundosEnPalabras(kTiempoDeCompilacion) + ")",
         [](Opciones& o, const std::string& v) -> std::optional<std::string> {
             // On a bad value the field keeps what it had and the complaint is returned; the
             // accepted range is that of --tiempo, since both go through segundos.
             const auto t = segundos(v);
             o.compilacion = t.value_or(o.compilacion);
             return t ? std::nullopt
                      : std::optional<std::string>(
                            "--compilacion pide los segundos de cada "
                            "compilación, como --tiempo");
         }},
        {"--sin-aislamiento", "",
         "con --clase, comprueba aunque no se puedan aislar los programas de los alumnos: "
         "correrán con tus permisos, y cada informe lo dirá",
         poner(&Opciones::sinAislamiento, true)},
    };
}

// Every option, in the order the help gives them.
const std::vector<Opcion>& opciones() {
    // Built at the first call and not changed afterwards, which keeps the pointers handed out by
    // buscar valid. The order of the groups here is the order of the help.
    static const std::vector<Opcion> kOpciones = [] {
        std::vector<Opcion> r = deLaComprobacion();
        for (auto&& grupo : {deOtrosModos(), deLaClase(), deLasNotas()}) {
            r.insert(r.end(), grupo.begin(), grupo.end());
        }
        r.push_back(
            {"--lista", "", "dice de qué programas hay casos", poner(&Opciones::lista, true)});
        r.push_back({"--ayuda", "", "esta ayuda (también --help)", poner(&Opciones::ayuda, true)});
        r.push_back({"--version", "", "dice la versión de comprobar y su licencia",
                     poner(&Opciones::version, true)});
        return r;
    }();
    return kOpciones;
}

// The row whose name is exactly `nombre`, or null. Neither a shortened name nor "--tiempo=2"
// matches: a value is a separate argument. --help has no row of its own and is looked up as
// --ayuda.
const Opcion* buscar(std::string_view nombre) {
    if (nombre == "--help") {
        nombre = "--ayuda";
    }
    const auto& todas = opciones();
    const auto i = std::find_if(todas.begin(), todas.end(),
                                [&](const Opcion& o) { return o.nombre == nombre; });
    return i != todas.end() ? &*i : nullptr;
}

// What is still missing once the options are read, or wrong with what came with them.
std::optional<std::string> problemaDelResto(const Opciones& o, std::size_t quedan,
                                            std::size_t argumentos, const std::string& primero) {
    // argumentos counts comprobar's own name, so "comprobar --ayuda" makes 2. Comparing that
    // total, and not just `quedan`, also refuses other options typed beside it, which are already
    // read and no longer among the words left.
    if (o.ayuda || o.version) {
        return argumentos == 2
                   ? std::nullopt
                   : std::optional<std::string>(o.ayuda ? "--ayuda va sola" : "--version va sola");
    }
    if (o.lista) {
        return quedan == 0 && argumentos == (o.casos ? 4U : 2U)
                   ? std::nullopt
                   : std::optional<std::string>("--lista va sola, o con --casos CARPETA");
    }
    // One more than for --lista, since --casos-de takes a value: 3 alone, 5 with --casos CARPETA.
    if (o.casosDe) {
        return quedan == 0 && argumentos == (o.casos ? 5U : 3U)
                   ? std::nullopt
                   : std::optional<std::string>(
                         "--casos-de PROGRAMA va sola, o con --casos CARPETA");
    }
    // Nothing records which options were typed, so they are known by a field that no longer holds
    // its default. A new option for classes needs a term here and its name in the message below.
    // --memoria is left out because a single program takes it too.
    const bool deClase = o.hilos > 0 || o.csv || o.json || o.junit || o.html || o.pesos ||
                         o.informes || o.hoja || o.hojaLlena || !o.alumnos.empty() ||
                         o.sobre != 10 || o.creditos != Creditos{} || o.cc != kCompiladorC ||
                         o.cxx != kCompiladorCxx || o.python != kPython ||
                         o.compilacion != kTiempoDeCompilacion || o.sinAislamiento;
    if (o.clase && o.caso) {
        return std::string(
            "--caso va con un solo programa: con --clase se comprueban todos sus casos");
    }
    // Has to come before the test of o.clase, which returns whatever the sheet options say.
    if (o.hoja.has_value() != o.hojaLlena.has_value()) {
        return std::string("--hoja y --hoja-llena van juntas");
    }
    if (o.clase) {
        return quedan == 0 ? std::nullopt
                           : std::optional<std::string>(
                                 "--clase CARPETA no lleva programa ni ejecutable: comprueba "
                                 "todos los que haya en las carpetas de los alumnos");
    }
    // Reached only without --clase, so any trace of a class option is out of place here.
    if (deClase) {
        return std::string(
            "-j, --cc, --c++, --python, --compilacion, --sin-aislamiento, --csv, --json, "
            "--junit, --html, --informes, --hoja, --hoja-llena, --alumno, --sobre, --forma, "
            "--tarde y --pesos van con --clase CARPETA");
    }
    // Two words are the least that can hold an executable and an input. How they divide around a
    // "--" is left to leerOpciones.
    if (o.grabar) {
        return quedan >= 2 ? std::nullopt : std::optional<std::string>(kUsoDeGrabar);
    }
    if (quedan == 0) {
        return std::string("faltan el programa y el ejecutable");
    }
    if (quedan == 1) {
        return "falta el ejecutable que probar como «" + visible(primero) +
               "», por ejemplo: comprobar " + visible(primero) + " ./a.out";
    }
    // preparativos reads *o.clave whenever usuario is set, so a check of one program relies on
    // this pairing.
    if (o.usuario.has_value() != o.clave.has_value()) {
        return std::string("--usuario y --clave van juntas");
    }
    return std::nullopt;
}

}  // namespace

std::variant<Opciones, std::string> leerOpciones(const std::vector<std::string>& args) {
    Opciones o;
    std::size_t i = 1;
    for (; i < args.size() &&
           ((args[i].starts_with("--") && args[i] != kFinDeOpciones) || args[i] == "-j");
         ++i) {
        const Opcion* opcion = buscar(args[i]);
        if (opcion == nullptr) {
            return "no conozco la opción «" + visible(args[i]) + "»";
        }
        std::string valor;
        if (!opcion->valor.empty()) {
            if (i + 1 >= args.size()) {
                return std::string(opcion->nombre) + " pide un valor";
            }
            valor = args[++i];
        }
        if (auto problema = opcion->poner(o, valor)) {
            return *problema;
        }
    }
    // The "--" is skipped here, but kept for --grabar, where it may be the mark between inputs and
    // command that is searched for below.
    if (!o.grabar && i < args.size() && args[i] == kFinDeOpciones) {
        ++i;
    }
    // i starts at 1 and stops at args.size() at most, so given args[0] the subtraction cannot
    // wrap. For "comprobar --tiempo 2,5 multiplo ./a.out" i is 3 and 2 words are left.
    if (auto problema = problemaDelResto(o, args.size() - i, args.size(),
                                         i < args.size() ? args[i] : std::string())) {
        return *problema;
    }
    if (o.grabar) {
        // ENTRADA... -- ORDEN..., or EJECUTABLE ENTRADA...
        o.programa = *o.grabar;
        const auto inicio = args.begin() + static_cast<std::ptrdiff_t>(i);
        // The first "--" decides the form. "a.out 1.txt 2.txt" has none: the command is a.out and
        // the other two are inputs. In "1.txt -- python3 ref.py" the input is 1.txt and the
        // command is python3 with ref.py.
        const auto fin = std::find(inicio, args.end(), kFinDeOpciones);
        if (fin == args.end()) {
            o.orden.assign(inicio, inicio + 1);
            o.entradas.assign(inicio + 1, args.end());
        } else {
            o.entradas.assign(inicio, fin);
            o.orden.assign(fin + 1, args.end());
        }
        // The count of words cannot catch this: "1.txt --" is two words and has no command, and
        // "-- python3 ref.py" is three and has no input.
        if (o.orden.empty() || o.entradas.empty()) {
            return std::string(kUsoDeGrabar);
        }
    } else if (!o.ayuda && !o.version && !o.lista && !o.casosDe && !o.clase) {
        // problemaDelResto has let this case through only with two words or more left, so args[i]
        // exists and orden gets at least the executable, which preparativos reads as orden[0].
        o.programa = args[i];
        o.orden.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    }
    return o;
}

std::string ayuda() {
    std::string r =
        "Uso: comprobar [OPCIONES] PROGRAMA EJECUTABLE [ARGUMENTOS...]\n"
        "     comprobar --lista [--casos CARPETA]\n"
        "     comprobar --casos-de PROGRAMA [--casos CARPETA]\n"
        "     comprobar --grabar PROGRAMA [--casos CARPETA] EJECUTABLE ENTRADA...\n"
        "     comprobar --grabar PROGRAMA [--casos CARPETA] ENTRADA... -- ORDEN...\n"
        "     comprobar --clase CARPETA [OPCIONES]\n"
        "     comprobar --ayuda\n"
        "     comprobar --version\n"
        "\n";
    r += partido(
        "Prueba tu versión de PROGRAMA (uno de los que dice «comprobar --lista») con los mismos "
        "casos que prueban la nuestra, y compara byte a byte lo que escribe y cómo termina. En "
        "Linux, EJECUTABLE corre en un terminal de comprobar, como cuando lo pruebas tú, y cada "
        "línea de la entrada se le teclea cuando la está esperando. Cada caso corre en una "
        "carpeta nueva: del guion que le das a un intérprete se le da la ruta completa; los "
        "demás argumentos llegan tal cual. Por ejemplo:",
        "");
    r += "  comprobar multiplo ./a.out\n  comprobar narrador python3 narrador.py\n\nOpciones:\n";
    const std::string sangria(kSangria, ' ');
    // The same rows that leerOpciones searches, in table order.
    for (const auto& o : opciones()) {
        std::string linea = "  ";
        linea.append(o.nombre);
        if (!o.valor.empty()) {
            linea.append(" ").append(o.valor);
        }
        // A long name has its help on the next line.
        if (linea.size() + 2 > kSangria) {
            r += linea + "\n";
            linea = sangria;
        } else {
            linea.append(kSangria - linea.size(), ' ');
        }
        r += partido(linea.append(o.ayuda), sangria);
    }
    r += "\n";
    // The time and the number of failures shown come from the constants, so the text follows a
    // change in either.
    r += partido("Cada caso tiene " + segundosEnPalabras(kTiempoPorOmision) +
                     " segundos, y de los " + std::to_string(kDetallesPorOmision) +
                     " primeros que fallan se muestran las diferencias. Cada caso da una "
                     "línea: [bien]; [MAL] y por qué; [elección] cuando lo que escribe lo "
                     "decide quien escribe el programa (no cuenta, pero fallar sí); o [de C] "
                     "cuando prueba algo propio de C y tu programa no está en C (no cuenta). En "
                     "las diferencias, \\n es un fin de línea, \\r un retorno de carro, \\t un "
                     "tabulador, · un espacio al final de una línea, \\\\ una barra invertida, "
                     "\\xHH un byte que no es texto y \\u{HHHH} un carácter que no se ve o que "
                     "cambia el orden del texto; los bytes se cuentan desde 0.",
                 "");
    r += "\n";
    // These numbers are typed by hand: 0 and 1 must agree with what comprobarTabla gives
    // consola::terminar, and the one for an order that cannot be carried out with kEstadoDeUso.
    r += partido(
        "Estado de salida: 0 cuando todos los casos que cuentan salen bien y ninguna elección "
        "termina mal, 1 cuando no, 2 cuando la orden no se puede cumplir, 3 cuando no puede "
        "escribir su informe (tras «| head», que deja de leer).",
        "");
    return r;
}

// Writes the complaint and returns the state instead of ending the process, so the caller can
// still do its last steps: comoSoltado waits for Enter after it.
int usoIncorrecto(std::string_view problema) {
    consola::escribirError("comprobar: " + std::string(problema) +
                           "\n«comprobar --ayuda» dice cómo se usa.\n");
    return kEstadoDeUso;
}

}  // namespace comprobar
