#include "lectura.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

// The readers take bytes exactly as the C library's scanf("%d"), scanf("%f"), scanf("%s") and
// scanf("%c") do, and fgets for lines: the same bytes are used up, a single byte is pushed back.

namespace consola::lectura {

// End of input is sticky, whatever the system's library does after it.
int FuenteFlujo::tomar() { return std::feof(flujo_) != 0 ? EOF : std::getc(flujo_); }

void FuenteFlujo::devolver(int c) {
    if (c != EOF) {
        (void)std::ungetc(c, flujo_);  // one byte of push-back is always granted
    }
}

int FuenteDescriptor::tomar() {
    if (inicio_ == fin_) {
        if (acabada_) {
            return EOF;
        }
        inicio_ = 0;
        fin_ = 0;
        const long n = leer_(buffer_, sizeof buffer_);
        if (n <= 0) {
            acabada_ = true;
            return EOF;
        }
        fin_ = std::min(static_cast<std::size_t>(n), sizeof buffer_);
    }
    const auto c = static_cast<unsigned char>(buffer_[inicio_]);
    buffer_[inicio_++] = '\0';
    return c;
}

void FuenteDescriptor::devolver(int c) {
    if (c != EOF && inicio_ > 0) {
        buffer_[--inicio_] = static_cast<char>(c);
    }
}

namespace {

constexpr bool esBlanco(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
constexpr bool esDigito(int c) { return c >= '0' && c <= '9'; }
constexpr bool esHex(int c) {
    return esDigito(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
constexpr int minuscula(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

int saltarBlancos(Fuente& f) {
    int c = f.tomar();
    while (esBlanco(c)) {
        c = f.tomar();
    }
    return c;
}

// Takes the rest of `palabra` (its first byte already taken); false at the first byte that
// differs, which is used up as well.
bool seguir(Fuente& f, std::string_view palabra) {
    // One byte taken per letter, stopping at the first that differs: no algorithm says that.
    for (const char esperado : palabra.substr(1)) {
        // cppcheck-suppress useStlAlgorithm
        if (minuscula(f.tomar()) != esperado) {
            return false;
        }
    }
    return true;
}

// A real as scanned: the significant digits (leading zeros dropped) and the exponent of the
// place just before the first of them. Digits past the capacity only matter as a sticky
// non-zero tail, which keeps the one rounding exact however long the number is typed.
class Mantisa {
public:
    explicit Mantisa(int base) : base_(base) {}

    void cifra(int c, bool fraccion) {
        hayCifras_ = true;
        const bool cero = c == '0';
        if (largo_ == 0 && cero) {
            escala_ -= fraccion ? 1 : 0;
            return;
        }
        escala_ += fraccion ? 0 : 1;
        if (largo_ < kCapacidad) {
            cifras_[largo_++] = static_cast<char>(c);
        } else if (!cero) {
            cola_ = true;
        }
    }
    bool hayCifras() const { return hayCifras_; }

    // The magnitude times base^exponente10 (or 2^exponente for hexadecimal), as strtof rounds it.
    float valor(std::int64_t exponente) const {
        if (largo_ == 0) {
            return 0.0f;
        }
        // Each hexadecimal digit is four binary places.
        const std::int64_t total = std::clamp<std::int64_t>(
            (base_ == 16 ? 4 * escala_ : escala_) + exponente, -kExponenteMaximo, kExponenteMaximo);
        char texto[kCapacidad + 32];
        char* p = texto;
        *p++ = '0';
        *p++ = '.';
        p = std::copy(cifras_, cifras_ + largo_, p);
        if (cola_) {
            *p++ = '1';
        }
        *p++ = base_ == 16 ? 'p' : 'e';
        p = std::to_chars(p, texto + sizeof texto, total).ptr;
        float v = 0.0f;
        const auto r = std::from_chars(
            texto, p, v, base_ == 16 ? std::chars_format::hex : std::chars_format::general);
        if (r.ec == std::errc::result_out_of_range) {
            // 0.d... is at least 1 with a positive exponent: too large; otherwise too small.
            return total > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
        }
        return v;
    }

private:
    static constexpr std::size_t kCapacidad = 256;
    static constexpr std::int64_t kExponenteMaximo = 100'000'000;
    int base_;
    char cifras_[kCapacidad] = {};
    std::size_t largo_ = 0;
    std::int64_t escala_ = 0;
    bool cola_ = false;
    bool hayCifras_ = false;
};

// Skips white space and takes a sign, leaving in `c` the byte after them (EOF after a lone sign
// at the end). False when input ended before anything.
bool empezarNumero(Fuente& f, int& c, bool& negativo) {
    c = saltarBlancos(f);
    if (c == EOF) {
        return false;
    }
    negativo = c == '-';
    if (c == '-' || c == '+') {
        c = f.tomar();
    }
    return true;
}

// Where the digits of a mantissa go, in the order they come.
enum class Parte : unsigned char { entera, fraccion };

// The exponent after its letter: [sign] digits, saturated far past any float's range. A letter
// and sign with no digit after them are used up and count as no exponent, as strtof ignores
// them. Returns the first byte that is not part of it, to be given back.
int leerExponente(Fuente& f, std::int64_t& exponente) {
    int c = f.tomar();
    const bool negativo = c == '-';
    if (c == '-' || c == '+') {
        c = f.tomar();
    }
    std::int64_t valor = 0;
    for (; esDigito(c); c = f.tomar()) {
        valor = std::min<std::int64_t>(valor * 10 + (c - '0'), 1'000'000'000);
    }
    exponente = negativo ? -valor : valor;
    return c;
}

// inf, infinity or nan, its first letter already taken.
int palabraEspecial(Fuente& f, int c, bool negativo, float& destino) {
    float v = 0.0f;
    if (minuscula(c) == 'n') {
        if (!seguir(f, "nan")) {
            return 0;
        }
        v = std::numeric_limits<float>::quiet_NaN();
    } else {
        if (!seguir(f, "inf")) {
            return 0;
        }
        const int d = f.tomar();
        if (minuscula(d) == 'i') {
            if (!seguir(f, "inity")) {
                return 0;
            }
        } else {
            f.devolver(d);
        }
        v = std::numeric_limits<float>::infinity();
    }
    destino = negativo ? -v : v;
    return 1;
}

}  // namespace

int entero(Fuente& f, std::int32_t& destino) {
    bool negativo = false;
    int c = 0;
    if (!empezarNumero(f, c, negativo)) {
        return -1;
    }
    // Saturates well past the 32-bit range; the ends of the range are stored for anything beyond.
    constexpr std::uint64_t kTope = std::uint64_t{1} << 32;
    std::uint64_t magnitud = 0;
    bool hayCifras = false;
    for (; esDigito(c); c = f.tomar()) {
        hayCifras = true;
        magnitud = std::min(kTope, magnitud * 10 + static_cast<std::uint64_t>(c - '0'));
    }
    f.devolver(c);
    if (!hayCifras) {
        return 0;
    }
    constexpr std::uint64_t kMaximo = std::numeric_limits<std::int32_t>::max();
    if (negativo) {
        destino = magnitud > kMaximo ? std::numeric_limits<std::int32_t>::min()
                                     : -static_cast<std::int32_t>(magnitud);
    } else {
        destino = static_cast<std::int32_t>(std::min(magnitud, kMaximo));
    }
    return 1;
}

// A real as scanf("%f") reads it, taking bytes for as long as they can still be part of one:
//   real := [sign] ( "inf" ["inity"] | "nan" | "0x" mantissa(hex) ["p" exponent]
//                  | mantissa(decimal) ["e" exponent] )
//   mantissa := digits ["." digits] | "." digits ;  exponent := [sign] digits
int real(Fuente& f, float& destino) {
    bool negativo = false;
    int c = 0;
    if (!empezarNumero(f, c, negativo)) {
        return -1;
    }
    if (minuscula(c) == 'n' || minuscula(c) == 'i') {
        return palabraEspecial(f, c, negativo, destino);
    }
    bool hex = false;
    if (c == '0') {
        c = f.tomar();
        hex = minuscula(c) == 'x';
        if (hex) {
            c = f.tomar();
        } else {
            f.devolver(c);  // not "0x": the 0 is a digit like any other
            c = '0';
        }
    }

    Mantisa mantisa(hex ? 16 : 10);
    Parte parte = Parte::entera;
    for (;; c = f.tomar()) {
        if (esDigito(c) || (hex && esHex(c))) {
            mantisa.cifra(c, parte == Parte::fraccion);
        } else if (c == '.' && parte == Parte::entera) {
            parte = Parte::fraccion;
        } else {
            break;
        }
    }
    // strtof reads "0x." as the 0 before it; with no digit at all there is no number.
    if (!mantisa.hayCifras() && !(hex && parte == Parte::fraccion)) {
        f.devolver(c);
        return 0;
    }
    std::int64_t exponente = 0;
    if (mantisa.hayCifras() && minuscula(c) == (hex ? 'p' : 'e')) {
        c = leerExponente(f, exponente);
    }
    f.devolver(c);
    const float v = mantisa.valor(exponente);
    destino = negativo ? -v : v;
    return 1;
}

std::optional<std::size_t> palabra(Fuente& f, std::span<char> destino) {
    int c = saltarBlancos(f);
    if (c == EOF) {
        return std::nullopt;
    }
    std::size_t largo = 0;
    for (; c != EOF && !esBlanco(c); c = f.tomar()) {
        // Bytes past the buffer are used up and dropped, so the next read starts at the next word.
        if (largo + 1 < destino.size()) {
            destino[largo++] = static_cast<char>(c);
        }
    }
    f.devolver(c);
    destino[largo] = '\0';
    return largo;
}

int caracter(Fuente& f, char& destino) {
    const int c = f.tomar();
    if (c == EOF) {
        return -1;
    }
    destino = static_cast<char>(c);
    return 1;
}

std::optional<std::size_t> linea(Fuente& f, std::span<char> destino) {
    std::size_t largo = 0;
    // With room for the terminator only, fgets stores it and reads nothing.
    while (largo + 1 < destino.size()) {
        const int c = f.tomar();
        if (c == EOF) {
            if (largo == 0) {
                return std::nullopt;
            }
            break;
        }
        destino[largo++] = static_cast<char>(c);
        if (c == '\n') {
            break;
        }
    }
    destino[largo] = '\0';
    return largo;
}

}  // namespace consola::lectura
