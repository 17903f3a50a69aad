// Which of a student's files is each program's: by its name, as students and platforms
// name them, and among copies of one the newest.
#include <algorithm>
#include <iterator>
#include <map>
#include <regex>
#include <tuple>

#include "clase/entregas.h"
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

}  // namespace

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

// How near a file is to a program as its place among the others: a name that is the
// program's, but for case, blanks or a copy's number, is a copy of the others that are; then
// (one folder deep, kind). Lower is better.
int grupo(Cercania c) { return c <= Cercania::copia ? 0 : static_cast<int>(c); }
using Puesto = std::tuple<int, bool, int>;

// A file that may be a program's: which, its place, and what tells it from its copies.
struct Visto {
    // Read through the optional that carries it, which cppcheck does not follow.
    // cppcheck-suppress unusedStructMember
    std::size_t programa;
    Puesto puesto;
    Cercania cerca;
    long long copia, tiempo;
};
using Candidato = std::optional<Visto>;

// The copy's number a name ends with: "multiplo (2)" 2, "multiplo_copia" 1, "multiplo" 0.
long long numeroDeCopia(std::string_view nombre) {
    const std::string n = normalizado(raiz(ultimo(nombre)));
    const std::string cola = n.substr(sinCopia(n).size());
    const auto fin = cola.find_last_of("0123456789");
    if (fin == std::string::npos) {
        return cola.empty() ? 0 : 1;
    }
    const auto inicio = cola.find_last_not_of("0123456789", fin);
    const std::string cifras = cola.substr(inicio + 1, fin - inicio).substr(0, 9);
    return std::stoll(cifras);
}

// What tells the newer of two copies: the time, two seconds apart at least (a zip keeps it to
// two), their copy's numbers, how near the names are; none of these.
enum class Porque { tiempo, numero, nombre, nada };

// Whether `a` is newer than `b` (1), older (-1) or not known (0), and what tells.
std::pair<int, Porque> masNueva(const Visto& a, const Visto& b) {
    if (a.tiempo - b.tiempo >= 2 || b.tiempo - a.tiempo >= 2) {
        return {a.tiempo > b.tiempo ? 1 : -1, Porque::tiempo};
    }
    if (a.copia != b.copia) {
        return {a.copia > b.copia ? 1 : -1, Porque::numero};
    }
    if (a.cerca != b.cerca) {
        return {a.cerca < b.cerca ? 1 : -1, Porque::nombre};
    }
    return {0, Porque::nada};
}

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
        // The folder it is in, not those above it (an archive's name, in one of its folders).
        const std::string carpeta(ultimo(carpetaDe(nombre)));
        for (std::size_t p = 0; p < programas.size(); ++p) {
            const auto c = cercania(carpeta, programas[p]);
            if (c && *c <= Cercania::copia) {
                r = {{p}, Cercania::carpeta};
            }
        }
    }
    return r;
}

// Why `nombres[mejor]` is taken before each of `otros`, in words.
std::string porQueDe(std::size_t mejor, const std::vector<std::size_t>& otros,
                     const std::vector<Candidato>& de, const std::vector<std::string>& nombres) {
    static constexpr std::string_view kPor[] = {"por la fecha", "por el número de copia",
                                                "por el nombre", ""};
    std::string r = "se toma " + visible(nombres[mejor]) + ", más nuevo que ";
    for (std::size_t k = 0; k < otros.size(); ++k) {
        const auto porque = masNueva(*de[mejor], *de[otros[k]]).second;
        r += (k == 0                  ? ""
              : k + 1 == otros.size() ? " y "
                                      : ", ") +
             visible(nombres[otros[k]]) + " (" + std::string(kPor[static_cast<int>(porque)]) + ")";
    }
    return r;
}

// Program `p`'s file: the nearest of those that may be it, the newest of copies as near; none
// when two cannot be told apart. A note for each file not taken.
void elegir(std::size_t p, const std::vector<Candidato>& de,
            const std::vector<std::string>& nombres, const std::vector<std::string>& programas,
            std::vector<std::string>& notas, Reparto& r) {
    std::vector<std::size_t> suyos;
    for (std::size_t i = 0; i < nombres.size(); ++i) {
        if (de[i] && de[i]->programa == p) {
            suyos.push_back(i);
        }
    }
    if (suyos.empty()) {
        return;
    }
    std::stable_sort(suyos.begin(), suyos.end(),
                     [&](std::size_t a, std::size_t b) { return de[a]->puesto < de[b]->puesto; });
    const auto iguales =
        static_cast<std::size_t>(std::count_if(suyos.begin(), suyos.end(), [&](std::size_t i) {
            return de[i]->puesto == de[suyos[0]]->puesto;
        }));
    std::size_t mejor = 0;
    for (std::size_t k = 1; k < iguales; ++k) {
        mejor = masNueva(*de[suyos[k]], *de[suyos[mejor]]).first > 0 ? k : mejor;
    }
    std::vector<std::size_t> otros;
    for (std::size_t k = 0; k < iguales; ++k) {
        if (k != mejor) {
            otros.push_back(suyos[k]);
        }
    }
    const bool sabido = std::all_of(otros.begin(), otros.end(), [&](std::size_t i) {
        return masNueva(*de[suyos[mejor]], *de[i]).first > 0;
    });
    if (!sabido) {
        r.porQue[p] = "no se sabe cuál tomar: ";
        for (std::size_t k = 0; k < iguales; ++k) {
            r.porQue[p] += (k == 0             ? ""
                            : k + 1 == iguales ? " o "
                                               : ", ") +
                           visible(nombres[suyos[k]]);
            notas[suyos[k]] = "hay más de uno que puede ser " + visible(programas[p]) +
                              ", y no se toma ninguno: deja uno solo";
        }
        return;
    }
    std::swap(suyos[0], suyos[mejor]);
    r.deCadaPrograma[p] = suyos[0];
    r.porQue[p] = otros.empty() ? "" : porQueDe(suyos[0], otros, de, nombres);
    for (std::size_t k = 1; k < suyos.size(); ++k) {
        notas[suyos[k]] =
            "para " + visible(programas[p]) + " se toma " + visible(nombres[suyos[0]]);
    }
}

}  // namespace

Reparto repartir(const std::vector<Archivo>& archivos, const std::vector<std::string>& programas,
                 std::string_view ejecutable) {
    std::vector<std::string> nombres;
    std::transform(archivos.begin(), archivos.end(), std::back_inserter(nombres),
                   [](const Archivo& a) { return a.nombre; });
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
        } else if (!archivos[i].propio) {
            notas[i] = "es un enlace a otro archivo, y no se toma";
        } else {
            de[i] = Visto{posibles[0], Puesto{grupo(cerca), honda, orden(*tipo)}, cerca,
                          numeroDeCopia(nombres[i]), archivos[i].tiempo};
        }
    }
    Reparto r{std::vector<std::optional<std::size_t>>(programas.size()),
              std::vector<std::string>(programas.size()),
              {}};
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
