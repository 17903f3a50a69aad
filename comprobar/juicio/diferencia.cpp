#include "juicio/diferencia.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "utf8.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

bool esBlanco(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// One character of a text and its length in bytes; a byte that is not UTF-8 is one of its
// own, a letter (it is one in every encoding a learner's editor saves in).
struct Letra {
    char32_t punto;
    std::size_t largo;
};

Letra letraEn(std::string_view texto) {
    const std::size_t largo = cimientos::largoUtf8(texto);
    if (largo == 0) {
        return {0xFFFD, 1};
    }
    return {cimientos::puntoUtf8(texto, largo), largo};
}

// Letters and digits make words; × and ÷ are signs among Latin-1's letters.
bool esDePalabra(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

// A word or a sign, and the blanks before it.
struct Trozo {
    std::string_view antes, texto;
};

// A text's words and signs, one at a time with the blanks before each: a learner's output may
// be long, and is read once, as far as it is like the expected one.
class Trozos {
public:
    explicit Trozos(std::string_view texto) : texto_(texto) {}

    // The next word or sign; nothing at the end, when cola() holds the blanks after the last.
    std::optional<Trozo> siguiente() {
        const std::size_t desde = i_;
        while (i_ < texto_.size() && esBlanco(texto_[i_])) {
            ++i_;
        }
        if (i_ == texto_.size()) {
            cola_ = texto_.substr(desde);
            return std::nullopt;
        }
        const std::size_t inicio = i_;
        const Letra primera = letraEn(texto_.substr(i_));
        i_ += primera.largo;
        while (esDePalabra(primera.punto) && i_ < texto_.size() && !esBlanco(texto_[i_])) {
            const Letra l = letraEn(texto_.substr(i_));
            if (!esDePalabra(l.punto)) {
                break;
            }
            i_ += l.largo;
        }
        return Trozo{texto_.substr(desde, inicio - desde), texto_.substr(inicio, i_ - inicio)};
    }

    std::string_view cola() const { return cola_; }

private:
    std::string_view texto_, cola_;
    std::size_t i_ = 0;
};

char32_t minuscula(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return c + 0x20;
    }
    return c;
}

// A vowel without its accent or diaeresis, in its own case; ñ and ç are letters of their own.
char32_t sinTilde(char32_t c) {
    struct Vocal {
        char32_t desde, hasta;
        // cppcheck-suppress unusedStructMember ; read through the pointer found
        char32_t base;
    };
    static constexpr Vocal kVocales[] = {{0xE0, 0xE5, 'a'}, {0xE8, 0xEB, 'e'}, {0xEC, 0xEF, 'i'},
                                         {0xF2, 0xF6, 'o'}, {0xF9, 0xFC, 'u'}, {0xFD, 0xFD, 'y'},
                                         {0xFF, 0xFF, 'y'}};
    const bool mayuscula = c >= 0xC0 && c <= 0xDE;
    const char32_t m = minuscula(c);
    const auto* v = std::find_if(std::begin(kVocales), std::end(kVocales),
                                 [&](const Vocal& x) { return m >= x.desde && m <= x.hasta; });
    if (v == std::end(kVocales)) {
        return c;
    }
    return mayuscula ? v->base - 0x20 : v->base;
}

// `palabra` as compared once case and accents, as asked, no longer count.
std::u32string clave(std::string_view palabra, bool sinCaso, bool sinTildes) {
    std::u32string r;
    while (!palabra.empty()) {
        const Letra l = letraEn(palabra);
        // A stray byte keeps its value, apart from every character.
        char32_t c = cimientos::largoUtf8(palabra) == 0
                         ? 0x110000 + static_cast<unsigned char>(palabra[0])
                         : l.punto;
        c = sinTildes ? sinTilde(c) : c;
        r += sinCaso ? minuscula(c) : c;
        palabra.remove_prefix(l.largo);
    }
    return r;
}

// How two words differ in form: the Rasgo bits, or nothing when they are other words.
std::optional<unsigned> comoDifierenPalabras(std::string_view esperada, std::string_view escrita) {
    if (esperada == escrita) {
        return 0U;
    }
    if (clave(esperada, true, false) == clave(escrita, true, false)) {
        return kMayusculas;
    }
    if (clave(esperada, false, true) == clave(escrita, false, true)) {
        return kTildes;
    }
    if (clave(esperada, true, true) == clave(escrita, true, true)) {
        return kMayusculas | kTildes;
    }
    return std::nullopt;
}

std::string sinRetornos(std::string_view blancos) {
    std::string r;
    std::copy_if(blancos.begin(), blancos.end(), std::back_inserter(r),
                 [](char c) { return c != '\r'; });
    return r;
}

// How the blanks between two words differ: the line ends, the rest, or both.
unsigned comoDifierenBlancos(std::string_view esperados, std::string_view escritos) {
    if (esperados == escritos) {
        return 0;
    }
    const std::string a = sinRetornos(esperados), b = sinRetornos(escritos);
    const auto finales = [](const std::string& t) { return std::count(t.begin(), t.end(), '\n'); };
    const auto resto = [](std::string t) {
        t.erase(std::remove(t.begin(), t.end(), '\n'), t.end());
        return t;
    };
    unsigned r = a == b || finales(a) != finales(b) ? kFinesDeLinea : 0U;
    return r | (resto(a) != resto(b) ? kBlancos : 0U);
}

// The words around offset `i` of `texto`: the one before it (or at it) and the one after the
// blanks at it, with those blanks.
std::string alrededor(std::string_view texto, std::size_t i) {
    std::size_t desde = std::min(i, texto.size()), hasta = desde;
    while (desde > 0 && esBlanco(texto[desde - 1])) {
        --desde;
    }
    while (desde > 0 && !esBlanco(texto[desde - 1])) {
        --desde;
    }
    while (hasta < texto.size() && esBlanco(texto[hasta])) {
        ++hasta;
    }
    while (hasta < texto.size() && !esBlanco(texto[hasta])) {
        ++hasta;
    }
    return std::string(texto.substr(desde, hasta - desde));
}

// The words of `texto` apart by blanks.
std::vector<std::string_view> palabras(std::string_view texto) {
    std::vector<std::string_view> r;
    for (std::size_t i = 0; i < texto.size();) {
        while (i < texto.size() && esBlanco(texto[i])) {
            ++i;
        }
        const std::size_t desde = i;
        while (i < texto.size() && !esBlanco(texto[i])) {
            ++i;
        }
        if (i > desde) {
            r.push_back(texto.substr(desde, i - desde));
        }
    }
    return r;
}

// The word of `escrita` that first is not UTF-8, and the expected one in its place.
void parDeLaCodificacion(std::string_view esperada, std::string_view escrita, Escritura& e) {
    const auto suyas = palabras(escrita), nuestras = palabras(esperada);
    for (std::size_t k = 0; k < suyas.size(); ++k) {
        if (!cimientos::esUtf8(suyas[k])) {
            e.escrita = suyas[k];
            e.esperada = k < nuestras.size() ? nuestras[k] : "";
            return;
        }
    }
}

bool esCifra(char c) { return c >= '0' && c <= '9'; }

// `texto` with each comma between two digits made a point.
std::string conPuntos(std::string texto) {
    for (std::size_t i = 1; i + 1 < texto.size(); ++i) {
        if (texto[i] == ',' && esCifra(texto[i - 1]) && esCifra(texto[i + 1])) {
            texto[i] = '.';
        }
    }
    return texto;
}

// The blanks between two words of one line, as `esperada` and `escrita` have them before the
// second, are other blanks: how words are spaced on a line is what a line says (espaciado's
// whole task, a table's columns); blanks by a sign, at a line's ends or across lines are form.
bool otroEspacio(const Trozo& anterior, const Trozo& esperada, const Trozo& escrita) {
    const auto esPalabra = [](std::string_view t) { return esDePalabra(letraEn(t).punto); };
    const auto enUnaLinea = [](std::string_view t) {
        return t.find('\n') == std::string_view::npos;
    };
    return esPalabra(anterior.texto) && esPalabra(esperada.texto) && enUnaLinea(esperada.antes) &&
           enUnaLinea(escrita.antes) && sinRetornos(esperada.antes) != sinRetornos(escrita.antes);
}

// The Rasgo bits by which `escrita`'s words and blanks differ from `esperada`'s, with the
// first pair of words that differ; 0 when some word is another.
unsigned rasgosDe(std::string_view esperada, std::string_view escrita, Escritura& e) {
    Trozos nuestros(esperada), suyos(escrita);
    std::optional<Trozo> anterior;
    unsigned r = 0;
    for (auto a = nuestros.siguiente(), b = suyos.siguiente(); a || b;
         anterior = a, a = nuestros.siguiente(), b = suyos.siguiente()) {
        const auto palabra = a && b ? comoDifierenPalabras(a->texto, b->texto) : std::nullopt;
        if (!palabra || (anterior && otroEspacio(*anterior, *a, *b))) {
            return 0;
        }
        if (*palabra != 0 && e.escrita.empty()) {
            e.escrita = b->texto;
            e.esperada = a->texto;
        }
        r |= *palabra | comoDifierenBlancos(a->antes, b->antes);
    }
    r |= comoDifierenBlancos(nuestros.cola(), suyos.cola());
    if (e.escrita.empty() && r != 0) {
        const std::size_t i = primeraDiferencia(esperada, escrita);
        e.escrita = alrededor(escrita, i);
        e.esperada = alrededor(esperada, i);
    }
    return r;
}

void ponerEnUtf8(std::string& r, char32_t c) {
    if (c < 0x80) {
        r += static_cast<char>(c);
    } else if (c < 0x800) {
        r += static_cast<char>(0xC0 | (c >> 6));
        r += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        r += static_cast<char>(0xE0 | (c >> 12));
        r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        r += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string deWindows1252(std::string_view bytes) {
    // 0x80 to 0x9F, where Windows-1252 has its own; 0 where it has none (Latin-1's control).
    static constexpr std::array<char16_t, 32> kDe80 = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    std::string r;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const char16_t propio = b >= 0x80 && b < 0xA0 ? kDe80[b - 0x80U] : char16_t{0};
        ponerEnUtf8(r, propio != 0 ? propio : b);
    }
    return r;
}

Escritura comoDifiere(std::string_view esperada, std::string_view recibida) {
    Escritura e;
    const bool otraCodificacion = !cimientos::esUtf8(recibida) && cimientos::esUtf8(esperada);
    const std::string leida = otraCodificacion ? deWindows1252(recibida) : std::string(recibida);
    e.rasgos = rasgosDe(esperada, leida, e);
    if (otraCodificacion && (e.rasgos != 0 || leida == esperada)) {
        e.rasgos |= kCodificacion;
        parDeLaCodificacion(esperada, recibida, e);
    }
    if (e.rasgos == 0) {
        e.escrita.clear();
        e.esperada.clear();
        // Commas made points keep the size: only then is the copy worth making.
        e.comaDecimal = recibida.size() == esperada.size() &&
                        recibida.find(',') != std::string_view::npos &&
                        conPuntos(std::string(recibida)) == esperada;
    }
    return e;
}

std::string formaEnPalabras(const Escritura& e) {
    static constexpr std::pair<Rasgo, std::string_view> kNombres[] = {
        {kCodificacion, "la codificación"},
        {kTildes, "las tildes"},
        {kMayusculas, "las mayúsculas"},
        {kBlancos, "los blancos"},
        {kFinesDeLinea, "los finales de línea"}};
    std::vector<std::string_view> cuales;
    for (const auto& [rasgo, nombre] : kNombres) {
        if ((e.rasgos & rasgo) != 0) {
            cuales.push_back(nombre);
        }
    }
    if (cuales.empty()) {
        return "";
    }
    std::string r = "solo difiere en ";
    for (std::size_t i = 0; i < cuales.size(); ++i) {
        r += (i == 0 ? "" : i + 1 == cuales.size() ? " y " : ", ") + std::string(cuales[i]);
    }
    return r + ": «" + visibleCorto(e.escrita) + "» donde va «" + visibleCorto(e.esperada) + "»";
}

double credito(Diferencia d, const Creditos& c) {
    switch (d) {
        case Diferencia::ninguna:
            return 1;
        case Diferencia::forma:
            return c.forma;
        case Diferencia::tarde:
            return c.tarde;
        case Diferencia::distinta:
            break;
    }
    return 0;
}

namespace {

constexpr std::pair<Diferencia, std::string_view> kDiferencias[] = {
    {Diferencia::ninguna, "ninguna"},
    {Diferencia::forma, "forma"},
    {Diferencia::tarde, "tarde"},
    {Diferencia::distinta, "distinta"}};

}  // namespace

std::string_view nombreDeDiferencia(Diferencia d) {
    const auto* i = std::find_if(std::begin(kDiferencias), std::end(kDiferencias),
                                 [&](const auto& x) { return x.first == d; });
    return i == std::end(kDiferencias) ? "distinta" : i->second;
}

std::optional<Diferencia> diferenciaLlamada(std::string_view nombre) {
    const auto* i = std::find_if(std::begin(kDiferencias), std::end(kDiferencias),
                                 [&](const auto& x) { return x.second == nombre; });
    return i == std::end(kDiferencias) ? std::nullopt : std::optional(i->first);
}

}  // namespace comprobar
