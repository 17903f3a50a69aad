/*
 * Keeps results on disk between runs and finds them again by the content they came from. legible
 * and clave build a key out of files; recordar stores a result under the key's huella, and
 * recordado gives it back only if the whole key stored beside it is the same. The class's memory
 * folder also holds a list of page folders, which anotarInformes extends and carpetasNuestras
 * reads, so that estudiantesDe does not take them for students. What cannot be read or parsed
 * counts as not stored.
 */
#include "clase/guardados.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <numeric>

#include "clase/entregas.h"
#include "sistema.h"
#include "sistema/rutas.h"

namespace comprobar {

namespace {

using nlohmann::json;

// A key is as long as a source: kept whole beside its result and compared byte for byte, so
// that a name that happens to be the same never gives another's result.
constexpr std::size_t kMayorGuardado = std::size_t{64} << 20;

}  // namespace

// 64-bit FNV-1a, written as 16 hexadecimal digits. It only names files: two keys may share a name,
// which is why recordado compares the keys themselves.
std::string huella(std::string_view clave) {
    const std::uint64_t h =
        std::accumulate(clave.begin(), clave.end(), std::uint64_t{14695981039346656037ULL},
                        [](std::uint64_t suma, char c) {
                            // Without the cast, a byte above 0x7F would be sign-extended where
                            // char is signed, and the same key would get another name there. The
                            // product wraps modulo 2^64, as unsigned arithmetic does.
                            return (suma ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
                        });
    constexpr std::string_view kCifras = "0123456789abcdef";
    std::string r(16, '0');
    for (std::size_t i = 0; i < 16; ++i) {
        // The lowest four bits go last, so the digits read from the highest down.
        r[15 - i] = kCifras[(h >> (4 * i)) & 0xFU];
    }
    return r;
}

namespace {

std::optional<std::string> leer(const std::filesystem::path& archivo) {
    std::string texto;
    if (cimientos::leerArchivo(enUtf8(archivo), kMayorGuardado, texto) !=
        cimientos::Lectura::bien) {
        return std::nullopt;
    }
    return texto;
}

// Reads back what recordar wrote. A missing field or one of another type throws inside the try and
// ends as nullopt, so a damaged file leads to no result instead of half of one.
std::optional<Entrega> deTexto(const std::string& texto) {
    try {
        const auto j = json::parse(texto);
        Entrega e;
        const auto estado = j.at("estado").get<std::string>();
        e.informe = j.at("informe").get<std::string>();
        e.avisos = j.at("avisos").get<std::string>();
        // Returned before `respuesta` is looked at: a program that did not compile has no cases to
        // restore.
        if (estado == "no_compila") {
            e.estado = Entrega::Estado::noCompila;
            return e;
        }
        const auto r = leerRespuesta(0, j.at("respuesta").get<std::string>());
        if (estado != "comprobada" || !r) {
            return std::nullopt;
        }
        // These totals are not in the file: they are worked out again from the cases, so they
        // cannot disagree with them.
        e.estado = Entrega::Estado::comprobada;
        e.bien = r->bien();
        e.contados = r->contados();
        e.terminoMal = r->terminoMal();
        e.casos = r->casos;
        return e;
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// The length before each part keeps different lists apart: "ab", "c" gives "2:ab" and "1:c", while
// "a", "bc" gives "1:a" and "2:bc", even when a part holds colons or line ends. No parts at all
// give "", which recordar and recordado take as no key.
std::string clave(const std::vector<std::string_view>& partes) {
    std::string r;
    for (const auto p : partes) {
        r.append(std::to_string(p.size())).append(":").append(p).append("\n");
    }
    return r;
}

namespace {

// The file, in the class's memory, that names the folders of pages written in the class.
std::filesystem::path registroDeInformes(const std::filesystem::path& clase) {
    return clase / ruta(std::string(kCarpetaGuardada)) / ruta("informes.txt");
}

// A file as a key holds it: its bytes, counted into `bytes`; nothing past the limit.
std::optional<std::string> contenidoDe(const std::filesystem::path& archivo, std::size_t& bytes) {
    std::error_code e;
    const auto largo = std::filesystem::file_size(archivo, e);
    // Compared by subtraction, so that no sum can overflow; `bytes` starts at zero and grows only
    // past this test, so it never exceeds the limit.
    if (e || largo > kBytesLeibles - bytes) {
        return std::nullopt;
    }
    bytes += static_cast<std::size_t>(largo);
    return leer(archivo);
}

}  // namespace

// The memory folder is in the list even when the register cannot be read. Paths are joined to
// `clase` as given, not resolved, because esAjena compares them with the paths met while listing
// that same `clase`.
std::vector<std::filesystem::path> carpetasNuestras(const std::filesystem::path& clase) {
    std::vector<std::filesystem::path> r{clase / ruta(std::string(kCarpetaGuardada))};
    std::string texto;
    (void)cimientos::leerArchivo(enUtf8(registroDeInformes(clase)), std::size_t{1} << 20, texto);
    for (std::size_t i = 0; i < texto.size();) {
        // A last line without its line end still counts: npos is cut to the size, and `i` then
        // passes it and ends the loop. Empty lines are skipped, since they would name the class
        // folder itself.
        const auto fin = std::min(texto.find('\n', i), texto.size());
        if (fin > i) {
            r.push_back(clase / ruta(texto.substr(i, fin - i)));
        }
        i = fin + 1;
    }
    return r;
}

// False only when the register could not be written; true also when there is nothing to note.
bool anotarInformes(const std::filesystem::path& clase, const std::filesystem::path& informes) {
    std::error_code e, e2;
    // Resolved first, so that a link or a ".." in either path does not hide where the folder
    // really is. Both must exist by now, or nothing is noted.
    const auto real = std::filesystem::canonical(informes, e);
    const auto propia = std::filesystem::canonical(clase, e2);
    const auto dentro = real.lexically_relative(propia);
    // For a class in /c, pages in /c/web give "web" and are noted; pages in /d give "../d" and are
    // not, nor is the class folder itself, ".".
    if (e || e2 || dentro.empty() || *dentro.begin() == ruta("..") || dentro == ruta(".")) {
        return true;
    }
    const auto ya = carpetasNuestras(propia);
    if (std::find(ya.begin(), ya.end(), propia / dentro) != ya.end()) {
        return true;
    }
    // The file is written whole each time, so the earlier lines are read to go before the new one.
    std::string texto;
    (void)cimientos::leerArchivo(enUtf8(registroDeInformes(propia)), std::size_t{1} << 20, texto);
    std::filesystem::create_directories(propia / ruta(std::string(kCarpetaGuardada)), e);
    return cimientos::escribirArchivo(enUtf8(registroDeInformes(propia)),
                                      texto + enUtf8(dentro) + "\n");
}

// One file too many, too large or unreadable gives no key at all: a key lacking a file could match
// a result that never saw it.
std::optional<std::string> legible(const std::vector<Archivo>& dadas) {
    if (dadas.size() > kEntradasLeibles) {
        return std::nullopt;
    }
    std::vector<std::pair<std::string, std::string>> entradas;
    std::size_t bytes = 0;
    for (const auto& a : dadas) {
        auto contenido = contenidoDe(a.ruta, bytes);
        if (!contenido) {
            return std::nullopt;
        }
        entradas.emplace_back(a.nombre, std::move(*contenido));
    }
    // In the order of their names: the same files are the same key, however they were listed.
    std::sort(entradas.begin(), entradas.end());
    // Views into `entradas`, which must not change or go away until clave has copied them.
    std::vector<std::string_view> partes;
    for (const auto& [nombre, contenido] : entradas) {
        partes.insert(partes.end(), {nombre, contenido});
    }
    return clave(partes);
}

std::optional<Entrega> recordado(const std::filesystem::path& carpeta, const std::string& clave) {
    if (clave.empty()) {
        return std::nullopt;
    }
    const std::string nombre = huella(clave);
    const auto guardada = leer(carpeta / ruta(nombre + ".clave"));
    if (!guardada || *guardada != clave) {
        return std::nullopt;
    }
    return recordadoPorNombre(carpeta, nombre);
}

// Compares no key: `nombre` has to be one that recordar returned or whose key was already checked.
std::optional<Entrega> recordadoPorNombre(const std::filesystem::path& carpeta,
                                          const std::string& nombre) {
    const auto texto = leer(carpeta / ruta(nombre + ".json"));
    return texto ? deTexto(*texto) : std::nullopt;
}

std::string recordar(const std::filesystem::path& carpeta, const std::string& clave,
                     const Entrega& e) {
    // Only checked programs and those that do not compile are kept; one not handed in or stopped
    // by an error gives "" and leaves nothing to recall.
    if (clave.empty() ||
        (e.estado != Entrega::Estado::comprobada && e.estado != Entrega::Estado::noCompila)) {
        return "";
    }
    // `replace` matters in the dump below: bytes that are not UTF-8 become U+FFFD, where the
    // default handler would throw.
    const json j = {
        {"estado", e.estado == Entrega::Estado::comprobada ? "comprobada" : "no_compila"},
        {"informe", e.informe},
        {"avisos", e.avisos},
        {"respuesta", enTexto(Respuesta{e.casos})}};
    const std::string nombre = huella(clave);
    std::error_code error;
    std::filesystem::create_directories(carpeta, error);
    // The result first, its key last: a key is only there once its result is whole.
    const bool bien =
        cimientos::escribirArchivo(enUtf8(carpeta / ruta(nombre + ".json")),
                                   j.dump(-1, ' ', false, json::error_handler_t::replace)) &&
        cimientos::escribirArchivo(enUtf8(carpeta / ruta(nombre + ".clave")), clave);
    return bien ? nombre : "";
}

// An absent file and one that does not parse as Ultimos look the same to the caller.
std::optional<Ultimos> leerUltimos(const std::filesystem::path& carpeta) {
    const auto texto = leer(carpeta / ruta("ultimos.json"));
    if (!texto) {
        return std::nullopt;
    }
    try {
        return json::parse(*texto).get<Ultimos>();
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

bool escribirUltimos(const std::filesystem::path& carpeta, const Ultimos& u) {
    std::error_code error;
    // Its error is not looked at: if the folder is not there, the write fails and says so.
    std::filesystem::create_directories(carpeta, error);
    return cimientos::escribirArchivo(enUtf8(carpeta / ruta("ultimos.json")),
                                      json(u).dump(1, ' ', false, json::error_handler_t::replace));
}

}  // namespace comprobar
