/*
 * Turns a JSON table of cases into a Tabla, or refuses the file whole with one Spanish message
 * saying where and why. leerTabla reads the bytes; leerDatos bounds the nesting, parses, checks
 * the table's own fields and passes the list to leerCasos, which has leerCaso check each case in
 * turn. A failed check, however deep, throws Rechazo, usually through a Lugar that knows the file
 * and the case, and leerTabla turns that back into an empty result and a message. leerTablas does
 * this for a whole folder, keeping the good tables when others fail, and enJson writes part of a
 * table back as JSON.
 */
#include "casos/casos.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "casos/nombres.h"
#include "sistema.h"
#include "sistema/maquina.h"
#include "sistema/rutas.h"
#include "utf8.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

using nlohmann::json;

// Case files are passed around like any download: everything in one is checked before a case
// runs, and a file that fails any check is refused whole.

// Our largest table is tens of kilobytes.
constexpr std::size_t kTablaMaxima = std::size_t{4} << 20;
// The format nests five deep (the table, its cases, a case, its files, a text given in hex);
// counted before parsing, so a file nested millions deep costs no memory.
constexpr std::size_t kAnidamientoMaximo = 8;
// A name in the case's folder, short enough for any system's path limits below a temporary
// folder.
constexpr std::size_t kNombreMaximo = 128;
// The widest exit status both systems report alike.
constexpr std::int64_t kEstadoMaximo = 255;
// The nine permission bits and the three above them, 4095 in decimal. JSON has no octal numbers,
// so a case writes mode 0644 as 420.
constexpr std::int64_t kModoMaximo = 07777;

// What the programs read from the environment. A case may set nothing else: a name like
// LD_PRELOAD or PYTHONPATH, with a file of the case's own, would run its code in the learner's
// program.
constexpr std::array<std::string_view, 1> kEntornoPermitido = {"LOGIN_CONFIG"};

// A refused file, with the message that says where and why.
struct Rechazo {
    // Complete when thrown: leerTabla copies it into `problema` as it is.
    std::string mensaje;
};

std::string entreComillas(std::string_view texto) { return "«" + visible(texto) + "»"; }

// Where in the file a check is, for its message.
class Lugar {
public:
    explicit Lugar(std::string archivo) : archivo_(std::move(archivo)) {}

    // `numero` counts from 0 and the message from 1, so index 0 with the name suma gives "caso 1
    // («suma»)". The name is optional because the place is set before the case's name has been
    // checked.
    void caso(std::size_t numero, std::optional<std::string_view> nombre) {
        caso_ = "caso " + std::to_string(numero + 1);
        if (nombre) {
            caso_ += " (" + entreComillas(*nombre) + ")";
        }
    }

    // Callers count on this not returning: they go straight on to use the value as checked. A
    // whole message reads "suma.json: caso 2 («x»), campo «estado»: falta". `que` is added as it
    // is, so text from the file must already be quoted in it.
    [[noreturn]] void rechazar(std::string_view campo, std::string_view que) const {
        std::string m = visible(archivo_) + ": ";
        if (!caso_.empty()) {
            m += caso_ + ", ";
        }
        m += "campo " + entreComillas(campo) + ": ";
        m += que;
        throw Rechazo{std::move(m)};
    }

private:
    std::string archivo_;
    // Empty while the table's own fields are checked, which leaves the case out of the message.
    std::string caso_;
};

// For a field that must be there. The reference points into `objeto`, so it lasts no longer than
// the parsed document.
const json& campo(const json& objeto, const char* nombre, const Lugar& l) {
    const auto i = objeto.find(nombre);
    if (i == objeto.end()) {
        l.rechazar(nombre, "falta");
    }
    return *i;
}

// Refuses unknown keys so that a misspelt optional field is reported instead of ignored. With
// `donde` empty the unknown key is itself the field named in the message; otherwise `donde` is,
// and the key goes into the explanation.
void soloCampos(const json& objeto, std::initializer_list<std::string_view> conocidos,
                std::string_view donde, const Lugar& l) {
    for (const auto& [clave, valor] : objeto.items()) {
        if (std::find(conocidos.begin(), conocidos.end(), clave) == conocidos.end()) {
            l.rechazar(donde.empty() ? std::string_view(clave) : donde,
                       donde.empty() ? "no es un campo de un archivo de casos"
                                     : "no conozco " + entreComillas(clave));
        }
    }
}

// Gives back the reference it received, not a copy, so a loop over `objeto(...).items()` walks the
// parsed document itself and holds nothing that dies early.
const json& objeto(const json& valor, std::string_view nombre, const Lugar& l) {
    if (!valor.is_object()) {
        l.rechazar(nombre, "debe ser un objeto, {…}");
    }
    return valor;
}

// The type is tested first because get would throw the library's own exception on a number or a
// list, and leerTabla catches Rechazo alone.
std::string cadena(const json& valor, std::string_view nombre, const Lugar& l) {
    if (!valor.is_string()) {
        l.rechazar(nombre, "debe ser un texto entre comillas");
    }
    return valor.get<std::string>();
}

// A text for the system, where a NUL byte would cut it short.
std::string sinNulos(const json& valor, std::string_view nombre, const Lugar& l) {
    std::string r = cadena(valor, nombre, l);
    if (r.find('\0') != std::string::npos) {
        l.rechazar(nombre, entreComillas(r) + " tiene un byte nulo");
    }
    return r;
}

// `rango` is just the wording of `maximo` for the message, so the two must change together.
// `maximo` must not be negative, since it is also compared as unsigned. With 255, the value 255
// passes the first half, 256 fails both, and -1, which the parser keeps as signed, fails the
// second.
std::int64_t entero(const json& valor, std::string_view nombre, std::int64_t maximo,
                    const std::string& rango, const Lugar& l) {
    // 2^63 is unsigned in the parser and 0.5 or 1e300 are not integers: none becomes another
    // number.
    const bool enRango = (valor.is_number_unsigned() &&
                          valor.get<std::uint64_t>() <= static_cast<std::uint64_t>(maximo)) ||
                         (valor.is_number_integer() && !valor.is_number_unsigned() &&
                          valor.get<std::int64_t>() >= 0 && valor.get<std::int64_t>() <= maximo);
    if (!enRango) {
        l.rechazar(nombre, "debe ser un entero de " + rango + "; es " + visible(valor.dump()));
    }
    return valor.get<std::int64_t>();
}

// -1 marks a character that is no digit in either case, which texto tests before it combines two
// of them.
int cifra(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A text is a JSON string, or {"hex": "..."} for bytes that are not UTF-8.
std::string texto(const json& valor, std::string_view nombre, const Lugar& l) {
    if (valor.is_string()) {
        return valor.get<std::string>();
    }
    // The order matters: `contains` and `at` are reached once the value is known to be an object.
    // The size test refuses any other key beside «hex».
    if (!valor.is_object() || valor.size() != 1 || !valor.contains("hex") ||
        !valor.at("hex").is_string()) {
        l.rechazar(nombre, "debe ser un texto entre comillas o {\"hex\": \"…\"}");
    }
    const auto& hex = valor.at("hex").get_ref<const std::string&>();
    std::string r;
    // A bad digit or a lone last one just ends the loop, leaving `r` short for the length test
    // below. "4g" gives 0 bytes against 2 digits and "414" gives 1 byte against 3, so both are
    // refused; an empty string gives an empty text and passes.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int alta = cifra(hex[i]), baja = cifra(hex[i + 1]);
        if (alta < 0 || baja < 0) {
            break;
        }
        // For "c3": 12 * 16 + 3 = 195, the byte 0xC3.
        r.push_back(static_cast<char>(alta * 16 + baja));
    }
    if (r.size() * 2 != hex.size()) {
        l.rechazar(nombre, "«hex» debe ser un número par de cifras hexadecimales");
    }
    return r;
}

// What is wrong with `nombre` as the name of something made in the case's folder, if anything:
// a relative path inside it, parts split by '/', that means the same on every system.
std::optional<std::string> nombreMalo(std::string_view nombre) {
    if (nombre.empty()) {
        return "un nombre vacío";
    }
    // Counted in bytes, so an ñ takes two of them.
    if (nombre.size() > kNombreMaximo) {
        return "un nombre de más de " + std::to_string(kNombreMaximo) + " bytes";
    }
    if (nombre.front() == '/') {
        return entreComillas(nombre) + " es una ruta absoluta";
    }
    // Takes one part per turn: "a/b" gives "a", then "b".
    for (std::string_view resto = nombre; !resto.empty();) {
        const auto barra = resto.find('/');
        const std::string_view parte = resto.substr(0, barra);
        resto = barra == std::string_view::npos ? std::string_view{} : resto.substr(barra + 1);
        // The first test catches "a//b", whose second part is empty. The second catches "a/": once
        // its slash is cut off nothing is left, and the loop would otherwise end as if the name
        // were plain "a".
        if (parte.empty() || (barra != std::string_view::npos && resto.empty())) {
            return entreComillas(nombre) + " tiene una parte vacía";
        }
        if (parte == "." || parte == "..") {
            return entreComillas(nombre) + " tiene la parte «" + std::string(parte) +
                   "»: debe quedar dentro de la carpeta del caso";
        }
        if (const auto c = std::find_if(parte.begin(), parte.end(), caracterAjeno);
            c != parte.end()) {
            return entreComillas(nombre) + " tiene un carácter que Windows no admite en un " +
                   "nombre (" + entreComillas(std::string_view(&*c, 1)) + ")";
        }
        // Windows drops such an ending, so "a." and "a" would be the same file there and two files
        // elsewhere.
        if (finalAjeno(parte)) {
            return entreComillas(nombre) + " tiene una parte que termina en punto o en blanco";
        }
        // Windows would open the device instead of making a file with that name.
        if (esDispositivo(parte)) {
            return entreComillas(nombre) + " es el nombre de un dispositivo en Windows";
        }
    }
    return std::nullopt;
}

// Returns the name so that a caller can check and store it in one expression; the fields read as
// pairs use it for the refusal alone.
std::string nombreEnCarpeta(const std::string& nombre, std::string_view campo, const Lugar& l) {
    if (const auto malo = nombreMalo(nombre)) {
        l.rechazar(campo, *malo);
    }
    return nombre;
}

// `hacer(nombre, campo)` for each name the case makes that is not a folder, in its field.
template <typename Hacer>
void cadaHoja(const Caso& c, Hacer&& hacer) {
    // Any new kind of thing a case can make needs its loop here, or sinEnlacesEnMedio will not
    // take it into account.
    for (const auto& archivo : c.archivos) {
        hacer(archivo.first, "archivos");
    }
    for (const auto& nombre : c.fifos) {
        hacer(nombre, "fifos");
    }
    for (const auto& enlace : c.enlaces) {
        hacer(enlace.first, "enlaces");
    }
}

// The folder is new, so what the case makes is all there is in it: a name under a file, FIFO
// or link would be reached through it, and a mode set on a link would be set on its target.
void sinEnlacesEnMedio(const Caso& c, const Lugar& l) {
    std::set<std::string> hojas;  // names that are not folders, in lower case
    auto anotar = [&](const std::string& nombre, std::string_view campo) {
        // Compared in lower case because Windows takes "Nota" and "nota" for one file: a case with
        // both would mean different things on each system.
        if (!hojas.insert(minusculas(nombre)).second) {
            l.rechazar(campo, entreComillas(nombre) + " ya lo nombra otro campo");
        }
    };
    // All the names are noted before any is checked: the file "a/b" is visited before a link "a",
    // and a single pass would miss that clash.
    cadaHoja(c, anotar);
    auto revisar = [&](const std::string& nombre, std::string_view campo) {
        const std::string p = minusculas(nombre);
        // Tests each folder on the way and not the whole name, which is in `hojas` itself: "a/b/c"
        // looks up "a", then "a/b".
        for (auto barra = p.find('/'); barra != std::string::npos; barra = p.find('/', barra + 1)) {
            if (hojas.count(p.substr(0, barra)) > 0) {
                // `barra` was found in the lower-case copy and cuts the original, which requires
                // minusculas to keep every byte in its place.
                l.rechazar(campo, entreComillas(nombre) + " está dentro de " +
                                      entreComillas(nombre.substr(0, barra)) +
                                      ", que no es una carpeta");
            }
        }
    };
    cadaHoja(c, revisar);
    for (const auto& permiso : c.permisos) {
        const std::string& nombre = permiso.first;
        // The case's folder itself, which lies under nothing the case makes.
        if (nombre == ".") {
            continue;
        }
        revisar(nombre, "permisos");
        // Links alone are refused here: a mode may be set on a file, a FIFO or a folder made on
        // the way to one.
        const auto enlace = std::find_if(c.enlaces.begin(), c.enlaces.end(), [&](const auto& e) {
            return minusculas(e.first) == minusculas(nombre);
        });
        if (enlace != c.enlaces.end()) {
            l.rechazar("permisos", entreComillas(nombre) +
                                       " es un enlace: su modo sería el del archivo al que apunta");
        }
    }
}

// `valor` decides what a value may be: texto also takes bytes in hex, sinNulos refuses a NUL,
// cadena takes any string. A missing field gives an empty list. The pairs come in key order, not
// the file's, because the parser keeps objects sorted, and a key written twice arrives once.
Pares pares(const json& c, const char* nombre, const Lugar& l,
            std::string (*valor)(const json&, std::string_view, const Lugar&)) {
    Pares r;
    if (const auto i = c.find(nombre); i != c.end()) {
        for (const auto& [clave, v] : objeto(*i, nombre, l).items()) {
            r.emplace_back(clave, valor(v, nombre, l));
        }
    }
    return r;
}

// Only a missing field gives nullopt: one written as null is there, is not a string, and is
// refused.
std::optional<std::string> opcional(const json& c, const char* nombre, const Lugar& l) {
    const auto i = c.find(nombre);
    if (i == c.end()) {
        return std::nullopt;
    }
    return cadena(*i, nombre, l);
}

// Each tag and the languages its cases count in: {"etiqueta": ["c", "c++"]}.
std::vector<std::pair<std::string, std::vector<Lenguaje>>> lenguajes(const json& datos,
                                                                     const Lugar& l) {
    std::vector<std::pair<std::string, std::vector<Lenguaje>>> r;
    const auto i = datos.find("lenguajes");
    if (i == datos.end()) {
        return r;
    }
    for (const auto& [etiqueta, lista] : objeto(*i, "lenguajes", l).items()) {
        if (!lista.is_array()) {
            l.rechazar("lenguajes", "cada etiqueta lleva una lista, […]");
        }
        // Stays empty for a tag with an empty list, which cuentaEn then counts in no language.
        // That differs from a tag left out of the field, which counts in C.
        std::vector<Lenguaje> cuales;
        for (const auto& v : lista) {
            const std::string nombre = cadena(v, "lenguajes", l);
            // The starting value is never used: leerLenguaje either replaces it or the name is
            // refused.
            Lenguaje e = Lenguaje::c;
            if (!leerLenguaje(nombre, e)) {
                l.rechazar("lenguajes",
                           "un lenguaje es «c», «c++» u «otro», no " + entreComillas(nombre));
            }
            cuales.push_back(e);
        }
        r.emplace_back(etiqueta, std::move(cuales));
    }
    return r;
}

// The texts of the list `nombre` in `c`, empty when it is not there.
std::vector<std::string> textos(const json& c, const char* nombre, const Lugar& l) {
    std::vector<std::string> r;
    if (const auto i = c.find(nombre); i != c.end()) {
        if (!i->is_array()) {
            l.rechazar(nombre, "debe ser una lista, […]");
        }
        std::transform(i->begin(), i->end(), std::back_inserter(r),
                       [&](const json& v) { return cadena(v, nombre, l); });
    }
    return r;
}

// Tells a missing field from false, so leerCaso can keep Caso's own default for the first.
std::optional<bool> booleano(const json& c, const char* nombre, const Lugar& l) {
    const auto i = c.find(nombre);
    if (i == c.end()) {
        return std::nullopt;
    }
    if (!i->is_boolean()) {
        l.rechazar(nombre, "debe ser true o false");
    }
    return i->get<bool>();
}

// What the case's folder holds and the run is given: its files, links, modes and FIFOs, its
// environment and its account.
void leerCarpeta(const json& c, const Lugar& l, Caso& r) {
    // Contents go through texto because a file may hold any bytes; the environment and the links
    // below go through sinNulos because the system takes them as NUL-ended strings.
    r.archivos = pares(c, "archivos", l, texto);
    for (const auto& [nombre, contenido] : r.archivos) {
        nombreEnCarpeta(nombre, "archivos", l);
    }
    r.entorno = pares(c, "entorno", l, sinNulos);
    for (const auto& [nombre, valor] : r.entorno) {
        if (std::find(kEntornoPermitido.begin(), kEntornoPermitido.end(), nombre) ==
            kEntornoPermitido.end()) {
            std::string permitidos;
            for (const auto p : kEntornoPermitido) {
                permitidos += (permitidos.empty() ? "" : ", ") + std::string(p);
            }
            l.rechazar("entorno",
                       "un caso solo puede dar " + permitidos + ", no " + entreComillas(nombre));
        }
    }
    r.enlaces = pares(c, "enlaces", l, sinNulos);
    for (const auto& [nombre, destino] : r.enlaces) {
        nombreEnCarpeta(nombre, "enlaces", l);
        // Refused here with a clear message, before anything is made. Nothing else about the
        // target is checked: it may be absolute, lead outside or not exist.
        if (destino.empty()) {
            l.rechazar("enlaces", "el enlace " + entreComillas(nombre) + " no apunta a nada");
        }
    }
    r.cuenta = pares(c, "cuenta", l, cadena);
    // Checks the keys' names alone: either of the two may be absent.
    for (const auto& [clave, valor] : r.cuenta) {
        if (clave != "usuario" && clave != "clave") {
            l.rechazar("cuenta", "tiene «usuario» y «clave», no " + entreComillas(clave));
        }
    }
    if (const auto i = c.find("permisos"); i != c.end()) {
        for (const auto& [nombre, modo] : objeto(*i, "permisos", l).items()) {
            // nombreMalo refuses ".", so this one field, where it stands for the case's folder,
            // has to let it past.
            if (nombre != ".") {
                nombreEnCarpeta(nombre, "permisos", l);
            }
            r.permisos.emplace_back(nombre, static_cast<unsigned>(entero(
                                                modo, "permisos", kModoMaximo, "0 a 07777", l)));
        }
    }
    for (const auto& f : textos(c, "fifos", l)) {
        r.fifos.push_back(nombreEnCarpeta(f, "fifos", l));
    }
    // Last, because it compares names across fields: files, FIFOs, links and modes must all be in
    // `r`, each already well formed.
    sinEnlacesEnMedio(r, l);
}

std::optional<Forma> leerForma(const json& c, const Lugar& l) {
    const auto i = c.find("forma");
    if (i == c.end()) {
        return std::nullopt;
    }
    const auto& f = objeto(*i, "forma", l);
    soloCampos(f, {"prefijo", "huecos", "final"}, "forma", l);
    // campo is what makes «huecos» compulsory: textos alone would take a missing list for an empty
    // one.
    if (!campo(f, "huecos", l).is_array()) {
        l.rechazar("huecos", "debe ser una lista, […]");
    }
    Forma forma{
        cadena(campo(f, "prefijo", l), "prefijo", l), {}, cadena(campo(f, "final", l), "final", l)};
    forma.huecos = textos(f, "huecos", l);
    return forma;
}

Caso leerCaso(const json& c, const Lugar& l) {
    // Comes before the field checks, which assume an object.
    objeto(c, "casos", l);
    // Comes before the compulsory fields are looked up, so a misspelt "salda" is reported as
    // unknown, not as a missing "salida".
    soloCampos(c,
               {"nombre", "entrada", "salida", "estado", "archivos", "entorno", "enlaces",
                "permisos", "cuenta", "fifos", "solo", "eleccion", "forma", "sin_preguntas",
                "oculta", "etiquetas", "fin_de_entrada"},
               "", l);
    Caso r;
    r.nombre = cadena(campo(c, "nombre", l), "nombre", l);
    if (r.nombre.empty()) {
        l.rechazar("nombre", "está vacío");
    }
    // Input and output go through texto, so a case can hold bytes that are not UTF-8; the name,
    // which messages show, must be a plain string.
    r.entrada = texto(campo(c, "entrada", l), "entrada", l);
    r.salida = texto(campo(c, "salida", l), "salida", l);
    r.estado = static_cast<int>(entero(campo(c, "estado", l), "estado", kEstadoMaximo,
                                       "0 a " + std::to_string(kEstadoMaximo), l));
    leerCarpeta(c, l, r);
    if (const auto solo = opcional(c, "solo", l)) {
        if (*solo != "linux" && *solo != "windows") {
            l.rechazar("solo", "debe ser «linux» o «windows», no " + entreComillas(*solo));
        }
        // Anything but the two names was refused above, so what is not linux here is windows.
        r.solo = *solo == "linux" ? Sistema::linux : Sistema::windows;
    }
    r.eleccion = opcional(c, "eleccion", l);
    r.oculta = opcional(c, "oculta", l);
    // A field left out keeps the value Caso starts with.
    r.sinPreguntas = booleano(c, "sin_preguntas", l).value_or(r.sinPreguntas);
    r.finDeEntrada = booleano(c, "fin_de_entrada", l).value_or(r.finDeEntrada);
    r.etiquetas = textos(c, "etiquetas", l);
    r.forma = leerForma(c, l);
    return r;
}

// False when arrays and objects in `texto` nest deeper than `tope`: a scan of the bytes, the
// strings skipped, before any parser sees them.
bool anidadoHasta(std::string_view texto, std::size_t tope) {
    std::size_t hondo = 0;
    bool enCadena = false;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (enCadena) {
            if (c == '\\') {
                // Skips the escaped character, so the \" inside a string does not seem to close it
                // and the brackets after it are not counted.
                ++i;
            } else if (c == '"') {
                enCadena = false;
            }
        } else if (c == '"') {
            enCadena = true;
        } else if (c == '[' || c == '{') {
            // Counts first, then compares: with a `tope` of 8 the eighth level passes and the
            // ninth is refused.
            if (++hondo > tope) {
                return false;
            }
        } else if ((c == ']' || c == '}') && hondo > 0) {
            // `hondo` is unsigned, so a stray closing bracket at depth 0 is passed over instead of
            // wrapping it round. Whether brackets pair up is left to the parser.
            --hondo;
        }
    }
    return true;
}

// The table's cases, each named once and tagged with the table's own tags.
void leerCasos(const json& casos, const Lugar& l, Tabla& t) {
    if (!casos.is_array()) {
        l.rechazar("casos", "debe ser una lista, […]");
    }
    std::set<std::string> nombres;
    // A copy, so the case it names does not stay in the table's own Lugar.
    Lugar enCaso = l;
    for (std::size_t n = 0; n < casos.size(); ++n) {
        const auto& c = casos[n];
        // Looks at the name before any check, just to label the messages: a case that is no
        // object, or whose name is missing or not a string, is known by its number alone.
        const auto nombre = c.is_object() ? c.find("nombre") : c.end();
        enCaso.caso(n, nombre != c.end() && nombre->is_string()
                           ? std::optional<std::string_view>(nombre->get_ref<const std::string&>())
                           : std::nullopt);
        // The case is stored before its name and tags are compared. A refusal after this throws
        // away the whole table, so no caller sees it half filled.
        t.casos.push_back(leerCaso(c, enCaso));
        if (!nombres.insert(t.casos.back().nombre).second) {
            enCaso.rechazar("nombre", "otro caso se llama igual");
        }
        for (const auto& etiqueta : t.casos.back().etiquetas) {
            if (!valorDe(t.etiquetas, etiqueta)) {
                enCaso.rechazar("etiquetas",
                                entreComillas(etiqueta) + " no está en las etiquetas de la tabla");
            }
        }
    }
}

Tabla leerDatos(const std::string& contenido, const std::filesystem::path& ruta, const Lugar& l) {
    // These first refusals throw directly, without Lugar, because they concern the whole file and
    // have no field to name.
    if (!anidadoHasta(contenido, kAnidamientoMaximo)) {
        throw Rechazo{visible(enUtf8(ruta)) + ": anida listas u objetos a más de " +
                      std::to_string(kAnidamientoMaximo) + " niveles"};
    }
    json datos;
    try {
        datos = json::parse(contenido);
    } catch (const json::parse_error& e) {
        throw Rechazo{visible(enUtf8(ruta)) + ": no es JSON válido (byte " +
                      std::to_string(e.byte) + ")"};
    } catch (const json::exception&) {
        // The reader's other refusal: a number past what a double holds.
        throw Rechazo{visible(enUtf8(ruta)) + ": no es JSON válido (un número demasiado grande)"};
    }
    if (!datos.is_object()) {
        throw Rechazo{visible(enUtf8(ruta)) + ": debe ser un objeto JSON, {…}"};
    }
    soloCampos(datos,
               {"programa", "resumen", "casos", "etiquetas", "lenguajes", "fines_de_pregunta"}, "",
               l);
    Tabla t{cadena(campo(datos, "programa", l), "programa", l),
            cadena(campo(datos, "resumen", l), "resumen", l),
            {},
            pares(datos, "etiquetas", l, cadena),
            lenguajes(datos, l),
            {}};
    t.finesDePregunta = textos(datos, "fines_de_pregunta", l);
    // Every text ends in the empty string, so such an ending would tell nothing apart.
    if (std::find(t.finesDePregunta.begin(), t.finesDePregunta.end(), "") !=
        t.finesDePregunta.end()) {
        l.rechazar("fines_de_pregunta", "tiene un final vacío");
    }
    // Cases may use only tags from «etiquetas», so an entry here for any other could never apply
    // and is most likely a misspelling.
    for (const auto& [etiqueta, cuales] : t.lenguajes) {
        if (!valorDe(t.etiquetas, etiqueta)) {
            l.rechazar("lenguajes",
                       entreComillas(etiqueta) + " no está en las etiquetas de la tabla");
        }
    }
    // comprobar finds a program's cases by the file's name, and --lista shows this one.
    if (t.programa != enUtf8(ruta.stem())) {
        l.rechazar("programa", "dice " + entreComillas(t.programa) + " y el archivo se llama " +
                                   entreComillas(enUtf8(ruta.filename())));
    }
    // After the tags have been read, because each case's own are looked up in `t.etiquetas`.
    leerCasos(campo(datos, "casos", l), l, t);
    return t;
}

}  // namespace

// Compares with what nombreDelLenguaje gives, so the spelling lives in one place; a new Lenguaje
// must also join kTodos to be readable. On false, `lenguaje` is left as it was.
bool leerLenguaje(std::string_view nombre, Lenguaje& lenguaje) {
    constexpr Lenguaje kTodos[] = {Lenguaje::c, Lenguaje::cpp, Lenguaje::otro};
    const auto* l = std::find_if(std::begin(kTodos), std::end(kTodos),
                                 [&](Lenguaje x) { return nombreDelLenguaje(x) == nombre; });
    if (l == std::end(kTodos)) {
        return false;
    }
    lenguaje = *l;
    return true;
}

// An entry replaces the default rather than adding to it: a tag listed with just "c++" does not
// count in C.
bool cuentaEn(const Tabla& tabla, std::string_view etiqueta, Lenguaje lenguaje) {
    for (const auto& [nombre, cuales] : tabla.lenguajes) {
        if (nombre == etiqueta) {
            return std::find(cuales.begin(), cuales.end(), lenguaje) != cuales.end();
        }
    }
    // A tag without an entry counts in C alone.
    return lenguaje == Lenguaje::c;
}

std::optional<Tabla> leerTabla(const std::filesystem::path& ruta, std::string& problema) {
    std::string contenido;
    const std::string nombre = enUtf8(ruta);
    switch (cimientos::leerArchivo(nombre, kTablaMaxima, contenido)) {
        case cimientos::Lectura::bien:
            break;
        case cimientos::Lectura::falta:
            // An empty `problema` with no table means there is no such file, which callers can
            // tell from a file that was refused.
            problema.clear();
            return std::nullopt;
        case cimientos::Lectura::grande:
            problema = visible(nombre) + " pasa de " + std::to_string(kTablaMaxima >> 20) +
                       " MiB: no es un archivo de casos";
            return std::nullopt;
        // No permission, a circle of links, a folder or device and any other failure share this
        // message.
        default:
            problema = "no se pudo leer " + visible(nombre);
            return std::nullopt;
    }
    try {
        return leerDatos(contenido, ruta, Lugar(nombre));
    } catch (const Rechazo& r) {
        problema = r.mensaje;
        return std::nullopt;
    }
}

std::vector<Tabla> leerTablas(const std::filesystem::path& carpeta,
                              std::vector<std::string>& problemas) {
    std::vector<Tabla> r;
    std::error_code e;
    // With an error_code, a folder that cannot be opened gives an empty walk instead of an
    // exception; the failure is reported after the loop.
    for (const auto& entrada : std::filesystem::directory_iterator(carpeta, e)) {
        // The match is exact, so a file ending in ".JSON" is passed over.
        if (enUtf8(entrada.path().extension()) == ".json") {
            std::string problema;
            if (auto t = leerTabla(entrada.path(), problema)) {
                r.push_back(std::move(*t));
            } else if (!problema.empty()) {
                problemas.push_back(std::move(problema));
            }
        }
    }
    if (e) {
        problemas.emplace_back("no se pudo leer la carpeta de casos " + visible(enUtf8(carpeta)));
    }
    // The system lists a folder in no promised order; sorting both lists makes the result the same
    // on each run.
    std::sort(r.begin(), r.end(),
              [](const Tabla& a, const Tabla& b) { return a.programa < b.programa; });
    std::sort(problemas.begin(), problemas.end());
    return r;
}

// Writes the program, the summary and, for each case, the name, input, output and status. Files,
// links, tags and the other fields are left out, so reading the result back does not give the same
// table.
std::string enJson(const Tabla& t) {
    auto comoTexto = [](const std::string& bytes) {
        // Bytes that are not UTF-8 must take the hex form that texto reads, because dump throws on
        // a string that holds them.
        if (cimientos::esUtf8(bytes)) {
            return json(bytes);
        }
        std::string hex;
        for (const char c : bytes) {
            // The cast keeps a byte at two digits: where char is signed, 0xE9 would otherwise
            // widen to a negative number and come out as sixteen.
            cimientos::hexadecimal(hex, static_cast<unsigned char>(c), 2);
        }
        return json{{"hex", hex}};
    };
    json casos = json::array();
    std::transform(t.casos.begin(), t.casos.end(), std::back_inserter(casos), [&](const Caso& c) {
        return json{{"nombre", c.nombre},
                    {"entrada", comoTexto(c.entrada)},
                    {"salida", comoTexto(c.salida)},
                    {"estado", c.estado}};
    });
    const json tabla = {{"programa", t.programa}, {"resumen", t.resumen}, {"casos", casos}};
    // One space of indentation per level. The keys come out in alphabetical order, «casos» first,
    // whatever order they have above.
    return tabla.dump(1) + "\n";
}

}  // namespace comprobar
