/*
 * Turns JSON case tables into Tabla values. leerTablas goes through a folder and gives each .json
 * file to leerTabla, which reads and parses it, builds the cases with leerCaso and then checks
 * their labels. The helpers throw on a missing required field, a wrong type or a bad value, and
 * leerTabla turns that into a message in problema, so one bad field refuses its whole table.
 */
#include "casos.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "archivo.h"
#include "proceso.h"

namespace comprobar {

namespace {

using nlohmann::json;

// Our largest table is tens of kilobytes; this only guards against a wrong file.
constexpr std::size_t kTablaMaxima = std::size_t{64} << 20;

// Upper-case digits are refused like any other character: "c3" is read, "C3" throws.
int cifra(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    throw std::invalid_argument("hex");
}

// A text is a JSON string, or {"hex": "..."} for bytes that are not UTF-8.
std::string texto(const json& valor) {
    if (valor.is_string()) {
        return valor.get<std::string>();
    }
    const auto hex = valor.at("hex").get<std::string>();
    // The loop below takes digits two at a time, so an odd count would make it read past the last
    // one.
    if (hex.size() % 2 != 0) {
        throw std::invalid_argument("hex");
    }
    std::string r;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        // The first digit is the high half: "1b" gives 1 * 16 + 11 = 27.
        r.push_back(static_cast<char>(cifra(hex[i]) * 16 + cifra(hex[i + 1])));
    }
    return r;
}

// An absent field gives an empty list. The pairs come in key order, not in file order, because
// json keeps its objects sorted. With comoTexto a value may also take the hex form; without it, it
// must be a string.
Pares pares(const json& caso, const char* campo, bool comoTexto) {
    Pares r;
    if (caso.contains(campo)) {
        for (const auto& [clave, valor] : caso.at(campo).items()) {
            r.emplace_back(clave, comoTexto ? texto(valor) : valor.get<std::string>());
        }
    }
    return r;
}

// Only an absent field gives nothing; one that is present but not a string, null included, throws.
std::optional<std::string> opcional(const json& caso, const char* campo) {
    if (!caso.contains(campo)) {
        return std::nullopt;
    }
    return caso.at(campo).get<std::string>();
}

// nombre, entrada, salida and estado are required, since at throws without them. The other fields
// may be left out, and most then keep what a new Caso holds.
Caso leerCaso(const json& c) {
    Caso r;
    r.nombre = c.at("nombre").get<std::string>();
    r.entrada = texto(c.at("entrada"));
    r.salida = texto(c.at("salida"));
    r.estado = c.at("estado").get<int>();
    r.archivos = pares(c, "archivos", true);
    r.entorno = pares(c, "entorno", false);
    r.enlaces = pares(c, "enlaces", false);
    r.cuenta = pares(c, "cuenta", false);
    if (c.contains("permisos")) {
        for (const auto& [nombre, modo] : c.at("permisos").items()) {
            r.permisos.emplace_back(nombre, modo.get<unsigned>());
        }
    }
    if (c.contains("fifos")) {
        r.fifos = c.at("fifos").get<std::vector<std::string>>();
    }
    if (const auto solo = opcional(c, "solo")) {
        // Checked before the choice below, which would otherwise take a misspelt name for windows.
        if (*solo != "linux" && *solo != "windows") {
            throw std::invalid_argument("solo");
        }
        r.solo = *solo == "linux" ? Sistema::linux : Sistema::windows;
    }
    r.eleccion = opcional(c, "eleccion");
    r.oculta = opcional(c, "oculta");
    r.sinPreguntas = c.value("sin_preguntas", false);
    if (c.contains("etiquetas")) {
        r.etiquetas = c.at("etiquetas").get<std::vector<std::string>>();
    }
    if (c.contains("forma")) {
        const auto& f = c.at("forma");
        r.forma =
            Forma{f.at("prefijo").get<std::string>(),
                  f.at("huecos").get<std::vector<std::string>>(), f.at("final").get<std::string>()};
    }
    return r;
}

}  // namespace

std::optional<Tabla> leerTabla(const std::filesystem::path& ruta, std::string& problema) {
    std::string contenido;
    const std::string nombre = enUtf8(ruta);
    switch (acceso::leerArchivo(nombre, kTablaMaxima, contenido)) {
        case acceso::Lectura::bien:
            break;
        // A missing file also returns nothing, but with problema empty, so a caller can tell it
        // from a failure, which fills problema.
        case acceso::Lectura::falta:
            problema.clear();
            return std::nullopt;
        case acceso::Lectura::grande:
            problema = nombre + " pasa de " + std::to_string(kTablaMaxima >> 20) + " MiB";
            return std::nullopt;
        default:
            problema = "no se pudo leer " + nombre;
            return std::nullopt;
    }
    // With exceptions turned off, malformed JSON gives a discarded value; the first at inside the
    // try then throws on it, so bad syntax and bad fields end in the same message.
    const json datos = json::parse(contenido, nullptr, false);
    try {
        Tabla t{
            datos.at("programa").get<std::string>(), datos.at("resumen").get<std::string>(), {}, {}};
        for (const auto& c : datos.at("casos")) {
            t.casos.push_back(leerCaso(c));
        }
        if (datos.contains("etiquetas")) {
            for (const auto& [etiqueta, texto] : datos.at("etiquetas").items()) {
                t.etiquetas.emplace_back(etiqueta, texto.get<std::string>());
            }
        }
        // Runs after the table's own labels are read, because each label a case uses is looked up
        // among them.
        for (const auto& c : t.casos) {
            for (const auto& etiqueta : c.etiquetas) {
                if (!valorDe(t.etiquetas, etiqueta)) {
                    throw std::invalid_argument("etiquetas");
                }
            }
        }
        return t;
    } catch (const std::exception&) {
        problema = nombre + " no es un archivo de casos válido";
        return std::nullopt;
    }
}

std::vector<Tabla> leerTablas(const std::filesystem::path& carpeta, std::string& problema) {
    std::vector<Tabla> r;
    std::error_code e;
    // Given e, a folder that cannot be opened makes an empty loop instead of an exception, and e
    // is tested after it.
    for (const auto& entrada : std::filesystem::directory_iterator(carpeta, e)) {
        if (enUtf8(entrada.path().extension()) == ".json") {
            // A table that cannot be loaded is left out, and the loop goes on with the rest.
            if (auto t = leerTabla(entrada.path(), problema)) {
                r.push_back(std::move(*t));
            }
        }
    }
    if (e) {
        problema = "no se pudo leer la carpeta de casos";
    }
    // A folder is listed in no fixed order, so the tables are sorted by programa.
    std::sort(r.begin(), r.end(),
              [](const Tabla& a, const Tabla& b) { return a.programa < b.programa; });
    return r;
}

}  // namespace comprobar
