// Hand-picked cases of the console layer's readers and writer.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "escritura.h"
#include "flujo.h"
#include "formato.h"
#include "lectura.h"
#include "referencia.h"

namespace {

using consola::detalle::Clase;

// The callback just returns false, which lets a refused format come out as a false value that
// static_assert can negate. Being consteval, the check cannot slip to run time.
consteval bool formatoValido(std::string_view formato, std::span<const Clase> clases) {
    return consola::detalle::revisarFormato(formato, clases, [](const char*) { return false; });
}

// The result is copied into a string before returning, because the digits are written in a local
// array that ends with the function.
std::string real(double v, int decimales) {
    char texto[consola::escritura::kLargoReal];
    return std::string(consola::escritura::real(v, decimales, texto));
}

TEST(Escritura, RedondeaElValorExactoConEmpatesAlPar) {
    EXPECT_EQ(real(2.5, 0), "2");
    EXPECT_EQ(real(3.5, 0), "4");
    EXPECT_EQ(real(0.5, 0), "0");
    EXPECT_EQ(real(0.125, 2), "0.12");
    EXPECT_EQ(real(0.375, 2), "0.38");
    EXPECT_EQ(real(static_cast<double>(3.95f), 1), "4.0");  // 3.9500000476...
    // 1e300 is written in full, with no exponent: 301 digits, which the buffer of kLargoReal must
    // hold.
    EXPECT_EQ(real(1e300, 0).size(), 301u);
}

TEST(Escritura, ConservaElSignoYNombraLosValoresEspeciales) {
    // The sign is kept even when the digits round to zero, as printf does.
    EXPECT_EQ(real(-0.4, 0), "-0");
    EXPECT_EQ(real(-0.0, 2), "-0.00");
    EXPECT_EQ(real(std::numeric_limits<double>::infinity(), 1), "inf");
    EXPECT_EQ(real(-std::numeric_limits<double>::infinity(), 2), "-inf");
    EXPECT_EQ(real(std::numeric_limits<double>::quiet_NaN(), 2), "nan");
    // The minus flips the sign bit of the NaN, and the writer shows that bit.
    EXPECT_EQ(real(-std::numeric_limits<double>::quiet_NaN(), 2), "-nan");
}

// The formats every program uses must be accepted, and mismatches refused, when compiling.
constexpr Clase E = Clase::entero, T = Clase::texto, R = Clase::real;
// Each array stands for the argument list of one call, in order, as the classes the format is
// checked against.
constexpr Clase kEntero[] = {E}, kDos[] = {E, E}, kTexto[] = {T}, kReales[] = {R, R, R};
static_assert(formatoValido("Has ingresado: %d\n", kEntero));
static_assert(formatoValido("%i%%", kEntero));
static_assert(formatoValido("%d es múltiplo de %d", kDos));
static_assert(formatoValido("[*] Bienvenido, %s.\n", kTexto));
static_assert(formatoValido("%.0f entre %.0f es: %.1f\n", kReales));
// A doubled percent sign takes no argument, so an empty list matches.
static_assert(formatoValido("100%% seguro", {}));
static_assert(!formatoValido("%d", {}));
static_assert(!formatoValido("%d %d", kEntero));
static_assert(!formatoValido("%s", kEntero));
// The span is cut to one real so that the number of arguments agrees. What gets refused is then
// the precision, and in the next line the lack of one.
static_assert(!formatoValido("%.3f", std::span(kReales, 1)));
static_assert(!formatoValido("%f", std::span(kReales, 1)));
static_assert(!formatoValido("%x", kEntero));
static_assert(!formatoValido("%", {}));
// An argument that no conversion uses is refused too.
static_assert(!formatoValido("sin conversiones", kEntero));

struct Lectura {
    int resultado;
    float valor;
    std::string resto;
};

// The value starts at -1, so a failed read that leaves it alone can be told from one that stores
// zero. The storage is declared before the stream and so outlives it, and the rest is taken once
// the read is over.
Lectura leerReal(std::string_view bytes) {
    std::string almacen;
    auto f = prueba::abrir(bytes, almacen);
    consola::lectura::FuenteFlujo fuente(f.get());
    float v = -1.0f;
    const int r = consola::lectura::real(fuente, v);
    return {r, v, prueba::resto(f.get())};
}

// A byte already accepted as part of a number is not given back when the number breaks off:
// "100ergs" yields 100 and leaves "rgs", since the "e" was taken as an exponent. The result is 1
// for a value, 0 for bytes that do not form one and -1 when the input ends before any.
TEST(LecturaReal, TomaLosBytesQueTomaScanf) {
    struct {
        const char* entrada;
        int resultado;
        float valor;
        const char* resto;
        // clang-format off
    } const casos[] = {
        {"1e+x", 1, 1.0f, "x"},         {"+x", 0, -1.0f, "x"},
        {"-", 0, -1.0f, ""},            {"infin", 0, -1.0f, ""},
        {"INFINITYx", 1, INFINITY, "x"}, {"0xg", 0, -1.0f, "g"},
        {"0x1.8p1", 1, 3.0f, ""},       {".e1", 0, -1.0f, "e1"},
        {"100ergs", 1, 100.0f, "rgs"},  {"1e5000", 1, INFINITY, ""},
        {"-1e-5000", 1, -0.0f, ""},     {"  \n 16777217", 1, 16777216.0f, ""},
        {"0x.", 1, 0.0f, ""},           {"1.5.2", 1, 1.5f, ".2"},
        {"", -1, -1.0f, ""},            {" \t\n", -1, -1.0f, ""},
    };
    // clang-format on
    for (const auto& c : casos) {
        const Lectura l = leerReal(c.entrada);
        EXPECT_EQ(l.resultado, c.resultado) << c.entrada;
        // Bits are compared because -0.0f == 0.0f holds, and "-1e-5000" must store the negative
        // zero.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(l.valor), std::bit_cast<std::uint32_t>(c.valor))
            << c.entrada;
        EXPECT_EQ(l.resto, c.resto) << c.entrada;
    }
    // NaNs stay out of the table, as their exact bits are not part of what is asked: just the
    // sign, the kind and where reading stops.
    EXPECT_TRUE(std::signbit(leerReal("-nan").valor));
    EXPECT_TRUE(std::isnan(leerReal("nan(123)").valor));
    EXPECT_EQ(leerReal("nan(123)").resto, "(123)");
}

// A tie between two floats decided by a digit past the first 256 significant ones.
TEST(LecturaReal, UnaCifraLejanaDecideElEmpate) {
    // 16777217 is 2^24 + 1, halfway between the floats 16777216 and 16777218. A 1 after three
    // hundred zeros tips it up, while zeros alone leave a tie that goes to the even 16777216.
    // 0x1000001 is the same number in hexadecimal.
    const std::string ceros(300, '0');
    EXPECT_EQ(leerReal("16777217." + ceros + "1").valor, 16777218.0f);
    EXPECT_EQ(leerReal("16777217." + ceros + "0").valor, 16777216.0f);
    EXPECT_EQ(leerReal("-0x1000001." + ceros + "1p0").valor, -16777218.0f);
    EXPECT_EQ(leerReal("0x1000001." + ceros + "p0").valor, 16777216.0f);
}

// Below the smallest normal float a hexadecimal number is rounded once, to the subnormals'
// own places: rounded to 24 bits first, 0x1.000001p-150 would be an exact half, and 0.
TEST(LecturaReal, UnSubnormalHexadecimalSeRedondeaUnaVez) {
    // The smallest subnormal, 2^-149, is the step between neighbours in this range; the smallest
    // normal is 2^-126.
    const float menor = std::numeric_limits<float>::denorm_min();
    const float normal = std::numeric_limits<float>::min();
    EXPECT_EQ(leerReal("0x1.000001p-150").valor, menor);
    EXPECT_EQ(leerReal("-0x.8000008p-149").valor, -menor);
    EXPECT_EQ(leerReal("0x1p-150").valor, 0.0f);  // the tie, to even
    // This is one and a half steps, a tie between 1 and 2, and 2 is the even one.
    EXPECT_EQ(leerReal("0x1.8p-149").valor, 2 * menor);
    // Just under the midpoint between the largest subnormal and the smallest normal.
    EXPECT_EQ(leerReal("0x.fffffeffp-126").valor, normal - menor);
    EXPECT_EQ(leerReal("0x.ffffffp-126").valor, normal);  // the midpoint, to even
}

// The variable starts at -7, which must survive a failed read. The decimal reader does not know
// the 0x prefix: "0x1F" gives 0 and leaves "x1F". In "+ 5" the sign is used up, but the blank that
// breaks the number stays unread.
TEST(LecturaEntero, SaturaFueraDelRangoYDejaElByteQueNoSirve) {
    struct {
        const char* entrada;
        int resultado;
        std::int32_t valor;
        const char* resto;
        // clang-format off
    } const casos[] = {
        {"-2147483648", 1, INT32_MIN, ""}, {"2147483648", 1, INT32_MAX, ""},
        {"-99999999999999999999", 1, INT32_MIN, ""}, {"0x1F", 1, 0, "x1F"},
        {"+ 5", 0, -7, " 5"}, {"12abc", 1, 12, "abc"}, {"a", 0, -7, "a"}, {"", -1, -7, ""},
    };
    // clang-format on
    for (const auto& c : casos) {
        std::string almacen;
        auto f = prueba::abrir(c.entrada, almacen);
        consola::lectura::FuenteFlujo fuente(f.get());
        std::int32_t v = -7;
        EXPECT_EQ(consola::lectura::entero(fuente, v), c.resultado) << c.entrada;
        EXPECT_EQ(v, c.valor) << c.entrada;
        EXPECT_EQ(prueba::resto(f.get()), c.resto) << c.entrada;
    }
}

TEST(LecturaPalabra, CortaLaPalabraLargaYDescartaElResto) {
    std::string almacen;
    auto f = prueba::abrir("  abcdefgh ij\n", almacen);
    consola::lectura::FuenteFlujo fuente(f.get());
    // Room for three bytes and the terminating zero.
    char buffer[4];
    EXPECT_EQ(consola::lectura::palabra(fuente, buffer), 3u);
    EXPECT_STREQ(buffer, "abc");
    // The second word is "ij" and not "defgh": what did not fit was thrown away with the first
    // call.
    EXPECT_EQ(consola::lectura::palabra(fuente, buffer), 2u);
    EXPECT_STREQ(buffer, "ij");
    // At the end of input the buffer keeps its former word, as the check below shows.
    EXPECT_EQ(consola::lectura::palabra(fuente, buffer), std::nullopt);
    EXPECT_STREQ(buffer, "ij");
}

TEST(LecturaLinea, SigueAFgets) {
    std::string almacen;
    auto f = prueba::abrir("abcdef\nxy", almacen);
    consola::lectura::FuenteFlujo fuente(f.get());
    char buffer[4];
    EXPECT_EQ(consola::lectura::linea(fuente, buffer), 3u);
    EXPECT_STREQ(buffer, "abc");
    // Unlike a word, a long line is handed out in pieces, and the next call goes on where the last
    // one stopped.
    EXPECT_EQ(consola::lectura::linea(fuente, buffer), 3u);
    EXPECT_STREQ(buffer, "def");
    // The line feed belongs to the line, so here it arrives alone, having found no room in the
    // piece before.
    EXPECT_EQ(consola::lectura::linea(fuente, buffer), 1u);
    EXPECT_STREQ(buffer, "\n");
    EXPECT_EQ(consola::lectura::linea(fuente, buffer), 2u);
    EXPECT_STREQ(buffer, "xy");
    EXPECT_EQ(consola::lectura::linea(fuente, buffer), std::nullopt);
    // With room just for the terminator the answer is an empty line, even at the end of input, and
    // not nullopt.
    EXPECT_EQ(consola::lectura::linea(fuente, std::span(buffer, 1)), 0u);
}

TEST(LecturaCaracter, TomaElByteSiguienteYElFinEsDefinitivo) {
    std::string almacen;
    auto f = prueba::abrir(" ", almacen);
    consola::lectura::FuenteFlujo fuente(f.get());
    char c = 'z';
    // A blank counts as a character here; it is not skipped as it is before a number or a word.
    EXPECT_EQ(consola::lectura::caracter(fuente, c), 1);
    EXPECT_EQ(c, ' ');
    EXPECT_EQ(consola::lectura::caracter(fuente, c), -1);
    std::int32_t v = 0;
    // Once the end has been seen, a reader of another kind on the same source reports it as well.
    EXPECT_EQ(consola::lectura::entero(fuente, v), -1);
}

}  // namespace
