#include "clase/entregas.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <regex>
#include <tuple>

#include "sistema/rutas.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// How near a file's name is to a program's: lower is nearer.
enum class Cercania { exacto, mayusculas, copia, rodeado, carpeta };

// The name's last part, after the folder it may be in.
std::string_view ultimo(std::string_view nombre) {
    const auto barra = nombre.rfind('/');
    return barra == std::string_view::npos ? nombre : nombre.substr(barra + 1);
}

// The name without its ending, when it has one of ours.
std::string_view raiz(std::string_view nombre) {
    const auto punto = nombre.rfind('.');
    return punto == std::string_view::npos || punto == 0 ? nombre : nombre.substr(0, punto);
}

// Lower case, with blanks, dashes and dots as underscores, none doubled nor at the ends.
std::string normalizado(std::string_view texto) {
    std::string r;
    for (const char c : minusculas(texto)) {
        const char d = c == ' ' || c == '-' || c == '.' ? '_' : c;
        if (d != '_' || (!r.empty() && r.back() != '_')) {
            r += d;
        }
    }
    while (!r.empty() && r.back() == '_') {
        r.pop_back();
    }
    return r;
}

// Without what a copy or a platform adds at the end: "_(1)", "_2", "_copia".
std::string sinCopia(std::string texto) {
    static const std::regex kCopia(R"((_\(\d+\)|_\d+|_copia|_copy|_\(copia\))$)");
    std::string antes;
    while (antes != texto) {
        antes = texto;
        texto = std::regex_replace(texto, kCopia, "");
    }
    return texto;
}

bool esLetra(char c) { return (c >= 'a' && c <= 'z') || (static_cast<unsigned char>(c) >= 0x80); }

// `programa` inside `texto` with no letter just before or after it.
bool rodeado(const std::string& texto, const std::string& programa) {
    for (auto i = texto.find(programa); i != std::string::npos; i = texto.find(programa, i + 1)) {
        const auto fin = i + programa.size();
        if ((i == 0 || !esLetra(texto[i - 1])) && (fin == texto.size() || !esLetra(texto[fin]))) {
            return true;
        }
    }
    return false;
}

std::string sinSeparadores(std::string texto) {
    texto.erase(std::remove(texto.begin(), texto.end(), '_'), texto.end());
    return texto;
}

std::optional<Cercania> cercania(std::string_view raizDelArchivo, const std::string& programa) {
    if (raizDelArchivo == programa) {
        return Cercania::exacto;
    }
    const std::string n = normalizado(raizDelArchivo);
    if (n == programa) {
        return Cercania::mayusculas;
    }
    const std::string s = sinCopia(n);
    if (s == programa || sinSeparadores(s) == sinSeparadores(programa)) {
        return Cercania::copia;
    }
    if (rodeado(s, programa)) {
        return Cercania::rodeado;
    }
    return std::nullopt;
}

// The programs a name is nearest to: none, one, or several equally near (not known which).
std::pair<std::vector<std::size_t>, Cercania> programasDe(
    std::string_view nombre, const std::vector<std::string>& programas) {
    const std::string_view r = raiz(ultimo(nombre));
    std::vector<std::size_t> mejores;
    Cercania mejor = Cercania::carpeta;
    for (std::size_t p = 0; p < programas.size(); ++p) {
        const auto c = cercania(r, programas[p]);
        if (!c || *c > mejor) {
            continue;
        }
        if (*c < mejor) {
            mejores.clear();
            mejor = *c;
        }
        mejores.push_back(p);
    }
    // A name holding calculadora_menu holds calculadora too: the longer one is meant.
    std::vector<std::size_t> r2;
    for (const auto p : mejores) {
        if (std::none_of(mejores.begin(), mejores.end(), [&](std::size_t q) {
                return q != p && programas[q].size() > programas[p].size() &&
                       programas[q].find(programas[p]) != std::string::npos;
            })) {
            r2.push_back(p);
        }
    }
    return {r2, mejor};
}

// The order among equally near files: C, then C++, then Python, then an executable.
int orden(Tipo t) { return static_cast<int>(t); }

std::string_view carpetaDe(std::string_view nombre) {
    const auto barra = nombre.rfind('/');
    return barra == std::string_view::npos ? std::string_view() : nombre.substr(0, barra);
}

std::string lista(const std::vector<std::string>& programas, const std::vector<std::size_t>& p) {
    std::string r;
    for (std::size_t i = 0; i < p.size(); ++i) {
        r += (i == 0 ? "" : i + 1 == p.size() ? " o " : ", ") + visible(programas[p[i]]);
    }
    return r;
}

// The files of a student's folder and of its folders, named from it.
void archivosDe(const std::filesystem::path& carpeta, const std::string& delante, int hondo,
                std::vector<Archivo>& r) {
    std::error_code e;
    for (const auto& entrada : std::filesystem::directory_iterator(carpeta, e)) {
        const std::string nombre = enUtf8(entrada.path().filename());
        if (nombre.starts_with(".") || nombre == "__MACOSX") {
            continue;
        }
        std::error_code e2;
        const auto estado = entrada.symlink_status(e2);
        if (std::filesystem::is_directory(estado)) {
            if (hondo > 0) {
                archivosDe(entrada.path(), delante + nombre + "/", hondo - 1, r);
            }
        } else if (std::filesystem::is_regular_file(estado) ||
                   std::filesystem::is_symlink(estado)) {
            r.push_back(
                {entrada.path(), delante + nombre, std::filesystem::is_regular_file(estado)});
        }
    }
}

// A platform's name for a student's folder or file: the student, their number, and what follows.
struct NombreDePlataforma {
    // Read through the optional that carries it, which cppcheck does not follow.
    // cppcheck-suppress unusedStructMember
    std::string alumno, numero, resto;
    bool archivo = true;  // Moodle's files; false for its text typed in the page
};

// Moodle: "Nombre Apellidos_12345_assignsubmission_file_" as a folder, or with the file's name
// after it; another kind than "file" ("onlinetext") holds no file handed in. Canvas, without
// folders: "apellidosnombre_12345_67890_archivo.c", "_late" after the name when it came late.
std::optional<NombreDePlataforma> dePlataforma(const std::string& nombre, bool esCarpeta) {
    static const std::regex kMoodle(R"(^(.+)_(\d+)_assignsubmission_([a-z]+)_(.*)$)");
    static const std::regex kCanvas(R"(^([a-z]+)(_late)?_(\d+)_(\d+)_(.+)$)");
    std::smatch m;
    if (std::regex_match(nombre, m, kMoodle) && (esCarpeta == m[4].str().empty())) {
        return NombreDePlataforma{m[1].str(), m[2].str(), m[4].str(), m[3].str() == "file"};
    }
    if (!esCarpeta && std::regex_match(nombre, m, kCanvas)) {
        return NombreDePlataforma{m[1].str(), m[3].str(), m[5].str(), true};
    }
    return std::nullopt;
}

// The students as the class folder's entries are read: by name and number, each one entry or
// several (Moodle's folders of one student), and who typed only text in the platform's page.
class Reunidos {
public:
    // What one entry of the class folder, `nombre`, brings: a student's folder or file.
    void tomar(const std::filesystem::directory_entry& entrada, const std::string& nombre,
               bool carpeta);
    // Every student, by name, their files by name.
    std::vector<Estudiante> todos();

private:
    Estudiante& de(const std::string& nombre, const std::string& numero) {
        auto& r = porNombre_[{nombre, numero}];
        r.nombre = nombre;
        r.identificador = numero;
        return r;
    }

    std::map<std::pair<std::string, std::string>, Estudiante> porNombre_;
    std::vector<std::pair<std::string, std::string>> soloTexto_;
};

void Reunidos::tomar(const std::filesystem::directory_entry& entrada, const std::string& nombre,
                     bool carpeta) {
    const auto p = dePlataforma(nombre, carpeta);
    if (!carpeta && !p) {
        return;
    }
    Estudiante& a = p ? de(p->alumno, p->numero) : de(nombre, "");
    if (p && !p->archivo) {
        soloTexto_.emplace_back(a.nombre, a.identificador);
    } else if (carpeta) {
        archivosDe(entrada.path(), "", 1, a.archivos);
    } else {
        std::error_code e;
        a.archivos.push_back({entrada.path(), p->resto,
                              std::filesystem::is_regular_file(entrada.symlink_status(e))});
    }
}

std::vector<Estudiante> Reunidos::todos() {
    std::vector<Estudiante> r;
    for (auto& [clave, a] : porNombre_) {
        a.soloTexto = a.archivos.empty() &&
                      std::find(soloTexto_.begin(), soloTexto_.end(), clave) != soloTexto_.end();
        std::sort(a.archivos.begin(), a.archivos.end(),
                  [](const Archivo& x, const Archivo& y) { return x.nombre < y.nombre; });
        r.push_back(std::move(a));
    }
    return r;
}

// Whether the class folder's entry `nombre` is no student's: hidden, macOS's, a link (said in
// `ajenas`), or a folder of comprobar's pages (said too).
bool esAjena(const std::filesystem::directory_entry& entrada, const std::string& nombre,
             bool carpeta, Ajenas& ajenas) {
    std::error_code e;
    if (nombre.starts_with(".") || nombre == "__MACOSX") {
        return true;
    }
    if (entrada.is_symlink(e)) {
        ajenas.enlaces.push_back(nombre);
        return true;
    }
    if (carpeta &&
        std::filesystem::is_regular_file(entrada.path() / ruta(std::string(kMarcaDeInformes)), e)) {
        ajenas.informes.push_back(nombre);
        return true;
    }
    return false;
}

}  // namespace

std::vector<Estudiante> estudiantesDe(const std::filesystem::path& clase, Ajenas& ajenas,
                                      std::string& problema) {
    std::error_code e;
    std::vector<std::filesystem::directory_entry> entradas;
    std::copy(std::filesystem::directory_iterator(clase, e), std::filesystem::directory_iterator(),
              std::back_inserter(entradas));
    Reunidos reunidos;
    for (const auto& entrada : entradas) {
        const std::string nombre = enUtf8(entrada.path().filename());
        std::error_code e2;
        const bool carpeta = entrada.is_directory(e2) && !entrada.is_symlink(e2);
        if (!esAjena(entrada, nombre, carpeta, ajenas)) {
            reunidos.tomar(entrada, nombre, carpeta);
        }
    }
    auto r = reunidos.todos();
    if (e) {
        problema = "no se puede leer la carpeta de la clase «" + visible(enUtf8(clase)) + "»";
    } else if (r.empty()) {
        problema = "en «" + visible(enUtf8(clase)) +
                   "» no hay carpetas de alumnos: una por alumno, con sus programas dentro";
    }
    return e ? std::vector<Estudiante>{} : r;
}

std::optional<Tipo> tipoDe(std::string_view nombre, std::string_view ejecutable) {
    const std::string_view u = ultimo(nombre);
    const std::string_view r = raiz(u);
    const std::string final = minusculas(u.substr(r.size()));
    if (final == ".c") {
        return Tipo::c;
    }
    if (final == ".cpp" || final == ".cc" || final == ".cxx" || final == ".c++") {
        return Tipo::cxx;
    }
    if (final == ".py") {
        return Tipo::python;
    }
    if (final == minusculas(ejecutable)) {
        return Tipo::ejecutable;
    }
    return std::nullopt;
}

namespace {

// A file's program and how near, as (cercanía, one folder deep, kind): lower is better.
using Puesto = std::tuple<Cercania, bool, int>;
using Candidato = std::optional<std::pair<std::size_t, Puesto>>;

// How many sources each folder of `nombres` holds.
std::map<std::string, std::size_t> fuentesPorCarpeta(const std::vector<std::string>& nombres,
                                                     std::string_view ejecutable) {
    std::map<std::string, std::size_t> r;
    for (const auto& n : nombres) {
        const auto t = tipoDe(n, ejecutable);
        if (t && *t != Tipo::ejecutable && !carpetaDe(n).empty()) {
            ++r[std::string(carpetaDe(n))];
        }
    }
    return r;
}

// The programs `nombre` may be and how near: by its own name, or as the one source in a
// folder named as the program ("multiplo/main.c").
std::pair<std::vector<std::size_t>, Cercania> posiblesDe(
    const std::string& nombre, std::optional<Tipo> tipo, std::size_t fuentesEnSuCarpeta,
    const std::vector<std::string>& programas) {
    auto r = tipo ? programasDe(nombre, programas)
                  : std::pair{std::vector<std::size_t>{}, Cercania::carpeta};
    if (tipo && r.first.empty() && *tipo != Tipo::ejecutable && !carpetaDe(nombre).empty() &&
        fuentesEnSuCarpeta == 1) {
        const std::string carpeta(carpetaDe(nombre));
        for (std::size_t p = 0; p < programas.size(); ++p) {
            const auto c = cercania(carpeta, programas[p]);
            if (c && *c <= Cercania::copia) {
                r = {{p}, Cercania::carpeta};
            }
        }
    }
    return r;
}

// Program `p`'s file: the nearest of those that may be it, none when two are as near; a note
// for each file not taken.
void elegir(std::size_t p, const std::vector<Candidato>& de,
            const std::vector<std::string>& nombres, const std::vector<std::string>& programas,
            std::vector<std::string>& notas, Reparto& r) {
    std::vector<std::size_t> suyos;
    for (std::size_t i = 0; i < nombres.size(); ++i) {
        if (de[i] && de[i]->first == p) {
            suyos.push_back(i);
        }
    }
    std::sort(suyos.begin(), suyos.end(),
              [&](std::size_t a, std::size_t b) { return de[a]->second < de[b]->second; });
    if (suyos.empty()) {
        return;
    }
    if (suyos.size() > 1 && de[suyos[0]]->second == de[suyos[1]]->second) {
        for (const auto i : suyos) {
            notas[i] = "hay más de uno que puede ser " + visible(programas[p]) +
                       ", y no se toma ninguno: deja uno solo";
        }
        return;
    }
    r.deCadaPrograma[p] = suyos[0];
    for (std::size_t k = 1; k < suyos.size(); ++k) {
        notas[suyos[k]] =
            "para " + visible(programas[p]) + " se toma " + visible(nombres[suyos[0]]);
    }
}

}  // namespace

Reparto repartir(const std::vector<std::string>& nombres, const std::vector<bool>& propios,
                 const std::vector<std::string>& programas, std::string_view ejecutable) {
    std::vector<Candidato> de(nombres.size());
    std::vector<std::string> notas(nombres.size());
    auto fuentes = fuentesPorCarpeta(nombres, ejecutable);
    for (std::size_t i = 0; i < nombres.size(); ++i) {
        const auto tipo = tipoDe(nombres[i], ejecutable);
        const bool honda = !carpetaDe(nombres[i]).empty();
        const auto [posibles, cerca] =
            posiblesDe(nombres[i], tipo, fuentes[std::string(carpetaDe(nombres[i]))], programas);
        if (posibles.size() > 1) {
            notas[i] = "no sé de qué programa es: podría ser " + lista(programas, posibles);
        } else if (posibles.empty()) {
            notas[i] = "no sé de qué programa es";
        } else if (!propios[i]) {
            notas[i] = "es un enlace a otro archivo, y no se toma";
        } else {
            de[i] = {posibles[0], Puesto{cerca, honda, orden(*tipo)}};
        }
    }
    Reparto r{std::vector<std::optional<std::size_t>>(programas.size()), {}};
    for (std::size_t p = 0; p < programas.size(); ++p) {
        elegir(p, de, nombres, programas, notas, r);
    }
    for (std::size_t i = 0; i < nombres.size(); ++i) {
        if (!notas[i].empty()) {
            r.notas.push_back(visible(nombres[i]) + ": " + notas[i]);
        }
    }
    return r;
}

}  // namespace comprobar
