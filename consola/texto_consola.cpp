/*
 * Converts between UTF-8 bytes and a console's UTF-16 units, and builds a typed line out of single
 * units. Both converters are state machines that carry a half-read sequence, surrogate or CR from
 * one convertir call to the next, so an object serves one stream, and terminar comes last to
 * settle what is pending. On the reading side, units are first joined into code points, then
 * caracter applies the line-end and Ctrl-Z rules, and poner encodes what remains.
 */
#include "texto_consola.h"

#include "utf8.h"

namespace consola::texto_consola {

namespace {

constexpr char32_t kReemplazo = 0xFFFD;
constexpr char32_t kCtrlZ = 0x1A;
constexpr char32_t kAltoPrimero = 0xD800;
constexpr char32_t kBajoPrimero = 0xDC00;
constexpr char32_t kBajoUltimo = 0xDFFF;

constexpr bool esAlto(char32_t u) { return u >= kAltoPrimero && u < kBajoPrimero; }
constexpr bool esBajo(char32_t u) { return u >= kBajoPrimero && u <= kBajoUltimo; }

}  // namespace

void HaciaConsola::poner(char32_t punto, Texto16& destino) {
    // The CR is added whatever came before, so a CR LF already in the bytes comes out as CR CR LF.
    if (punto == U'\n') {
        destino.push_back(Unidad{'\r'});
    }
    if (punto >= 0x10000) {
        // U+1F600 leaves 0xF600: its top ten bits, 0x3D, give D83D and its low ten, 0x200, give
        // DE00.
        const char32_t resto = punto - 0x10000;
        destino.push_back(static_cast<Unidad>(kAltoPrimero + (resto >> 10)));
        destino.push_back(static_cast<Unidad>(kBajoPrimero + (resto & 0x3FF)));
    } else {
        destino.push_back(static_cast<Unidad>(punto));
    }
}

// A byte out of the range its lead byte allows ends the sequence there, and starts afresh.
void HaciaConsola::convertir(std::string_view bytes, Texto16& destino) {
    for (const char caracter : bytes) {
        const auto b = static_cast<unsigned char>(caracter);
        if (faltan_ > 0) {
            if (b >= minimo_ && b <= maximo_) {
                // With 2 in punto_, the bytes 82 and AC make it 0x82 and then 0x20AC.
                punto_ = (punto_ << 6) | (b & 0x3Fu);
                // Only the byte right after the lead can have a narrower range.
                minimo_ = 0x80;
                maximo_ = 0xBF;
                if (--faltan_ == 0) {
                    poner(punto_, destino);
                }
                continue;
            }
            // No continue here: the byte that broke the sequence is still read below, so E2 82 41
            // gives U+FFFD and then A.
            faltan_ = 0;
            poner(kReemplazo, destino);
        }
        const cimientos::InicioUtf8 inicio = cimientos::inicioUtf8(b);
        if (inicio.largo == 1) {
            poner(b, destino);
        } else if (inicio.largo == 0) {
            poner(kReemplazo, destino);
        } else {
            faltan_ = static_cast<int>(inicio.largo - 1);
            punto_ = inicio.bits;
            minimo_ = inicio.minimo;
            maximo_ = inicio.maximo;
        }
    }
}

void HaciaConsola::terminar(Texto16& destino) {
    if (faltan_ > 0) {
        faltan_ = 0;
        poner(kReemplazo, destino);
    }
}

// Takes no surrogates, since convertir has already joined or replaced them. U+20AC becomes E2 82
// AC.
void DesdeConsola::poner(char32_t punto, std::string& destino) {
    const auto byte = [&](char32_t b) { destino.push_back(static_cast<char>(b)); };
    if (punto < 0x80) {
        byte(punto);
    } else if (punto < 0x800) {
        byte(0xC0 | (punto >> 6));
        byte(0x80 | (punto & 0x3F));
    } else if (punto < 0x10000) {
        byte(0xE0 | (punto >> 12));
        byte(0x80 | ((punto >> 6) & 0x3F));
        byte(0x80 | (punto & 0x3F));
    } else {
        byte(0xF0 | (punto >> 18));
        byte(0x80 | ((punto >> 12) & 0x3F));
        byte(0x80 | ((punto >> 6) & 0x3F));
        byte(0x80 | (punto & 0x3F));
    }
}

bool DesdeConsola::convertir(std::basic_string_view<Unidad> trozo, std::string& destino) {
    for (const Unidad unidad : trozo) {
        if (fin_) {
            break;
        }
        const auto u = static_cast<char32_t>(unidad);
        if (alto_ != 0) {
            const char32_t alto = alto_;
            alto_ = 0;
            if (esBajo(u)) {
                caracter(0x10000 + ((alto - kAltoPrimero) << 10) + (u - kBajoPrimero), destino);
                continue;
            }
            // The unit that failed to pair is not used up; it goes on below and may itself be a
            // high surrogate.
            caracter(kReemplazo, destino);
        }
        if (esAlto(u)) {
            alto_ = u;
        } else {
            caracter(esBajo(u) ? kReemplazo : u, destino);
        }
    }
    return !fin_;
}

void DesdeConsola::caracter(char32_t u, std::string& destino) {
    // The LF that ends the discarding is dropped too: "ab", Ctrl-Z, "cd", CR LF gives just "ab",
    // and the next unit starts a line.
    if (descartando_) {
        descartando_ = u != U'\n';
        inicioDeLinea_ = !descartando_;
        return;
    }
    if (retorno_) {
        retorno_ = false;
        if (u == U'\n') {
            poner(u, destino);
            inicioDeLinea_ = true;
            return;
        }
        // A CR without LF is ordinary text, so a Ctrl-Z right after it counts as inside the line.
        poner(U'\r', destino);
        inicioDeLinea_ = false;
    }
    if (u == kCtrlZ) {
        fin_ = inicioDeLinea_;
        descartando_ = !inicioDeLinea_;
    } else if (u == U'\r') {
        retorno_ = true;
    } else {
        poner(u, destino);
        inicioDeLinea_ = u == U'\n';
    }
}

void DesdeConsola::terminar(std::string& destino) {
    if (fin_) {
        return;
    }
    if (alto_ != 0) {
        alto_ = 0;
        // Through caracter, not poner, so that a CR held before the surrogate is written first and
        // a line being discarded stays discarded.
        caracter(kReemplazo, destino);
    }
    if (retorno_) {
        retorno_ = false;
        poner(U'\r', destino);
    }
}

// After lista or llena the caller must use linea() and then call vaciar before the next unit,
// because writes rely on the two free places. llena comes at 4094 units, so a CR LF still fits.
LineaOculta::Paso LineaOculta::tomar(Unidad u) {
    switch (static_cast<char32_t>(u)) {
        case 0x03:
            vaciar();
            return Paso::interrumpida;
        case 0x08:
        case 0x7F:
            if (largo_ > 0) {
                --largo_;
                if (largo_ > 0 && esBajo(texto_[largo_]) && esAlto(texto_[largo_ - 1])) {
                    --largo_;
                }
                // What is taken back is not left behind.
                for (std::size_t i = largo_; i < largo_ + 2 && i < kCapacidad; ++i) {
                    static_cast<volatile Unidad&>(texto_[i]) = 0;
                }
            }
            return Paso::sigue;
        case 0x1B:
            vaciar();
            return Paso::sigue;
        case U'\r':
        case U'\n':
            // Room is kept for the line end (see below).
            texto_[largo_++] = Unidad{'\r'};
            texto_[largo_++] = Unidad{'\n'};
            return Paso::lista;
        default:
            texto_[largo_++] = u;
            // Two units always left free, for a line end.
            return largo_ + 2 >= kCapacidad ? Paso::llena : Paso::sigue;
    }
}

void LineaOculta::vaciar() {
    for (Unidad& u : texto_) {
        // Through volatile, so the compiler can't drop the writes as dead stores. Views from
        // linea() point into this buffer and read zeros afterwards.
        static_cast<volatile Unidad&>(u) = 0;
    }
    largo_ = 0;
}

}  // namespace consola::texto_consola
