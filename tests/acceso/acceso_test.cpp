// The account code of login: base64, the stored hash, the settings parser and the system's
// PBKDF2 against published and independently computed values.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ajustes.h"
#include "base64.h"
#include "cripto.h"
#include "hash.h"

namespace {

using namespace std::literals;

// The iterator range keeps embedded NUL bytes, and a negative char converts modulo 256, so "\xff"
// becomes 255.
std::vector<unsigned char> bytes(std::string_view s) { return {s.begin(), s.end()}; }

// Builds two lowercase digits a byte, high half first: 0x1f indexes the table at 1 and then at 15,
// giving "1f".
std::string hex(std::span<const unsigned char> datos) {
    std::string r;
    for (const unsigned char b : datos) {
        r += "0123456789abcdef"[b >> 4];
        r += "0123456789abcdef"[b & 15];
    }
    return r;
}

// The login table's throwaway account (tests/casos/login.py) as a known answer: ejemplo1 /
// patata, 1000 iterations, salt 10 11 ... 1f.
constexpr std::string_view kClave =
    "$pbkdf2-sha256$i=1000$EBESExQVFhcYGRobHB0eHw$gqOeqjVcZSgfEStxkRFBMvrV+ksituTmxdziuGOv894";
// The salt and hash fields of kClave on their own, for splicing into malformed texts: 22
// characters carry 16 bytes and 43 carry 32.
constexpr std::string_view kSal = "EBESExQVFhcYGRobHB0eHw";
constexpr std::string_view kHash = "gqOeqjVcZSgfEStxkRFBMvrV+ksituTmxdziuGOv894";

TEST(Base64, VectoresDelEstandarSinRelleno) {
    // Lengths 0 to 6 reach each possible tail of 0, 1 or 2 bytes after the full groups of three.
    // The last pair adds bytes above 127 and '/', the alphabet's final symbol.
    const std::pair<std::string_view, std::string_view> casos[] = {
        {"", ""},           {"f", "Zg"},          {"fo", "Zm8"},          {"foo", "Zm9v"},
        {"foob", "Zm9vYg"}, {"fooba", "Zm9vYmE"}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"}};
    for (const auto& [claro, codificado] : casos) {
        EXPECT_EQ(acceso::codificarBase64(bytes(claro)), codificado);
        // An empty optional never equals a vector, so a refused decoding fails here too.
        EXPECT_EQ(acceso::decodificarBase64(codificado), bytes(claro)) << codificado;
    }
}

TEST(Base64, TodosLosBytesIdaYVuelta) {
    std::vector<unsigned char> todos;
    todos.reserve(256);
    for (int i = 0; i < 256; ++i) {
        todos.push_back(static_cast<unsigned char>(i));
    }
    // 37 leaves 1 when divided by 3, so the successive lengths 0, 37, 74 end with 0, 1 and 2 spare
    // bytes and take turns through the tail forms.
    for (std::size_t largo = 0; largo <= todos.size(); largo += 37) {
        const std::vector<unsigned char> parte(todos.begin(),
                                               todos.begin() + static_cast<long>(largo));
        EXPECT_EQ(acceso::decodificarBase64(acceso::codificarBase64(parte)), parte);
    }
}

TEST(Base64, RechazaLoQueNoEsCanonico) {
    // One byte string must have one spelling. "Zh" would give the same 'f' as "Zg" but with its
    // spare low bits not zero, and so would "Zm9" beside "Zm8". "Zm9vY" ends in a lone character,
    // whose 6 bits cannot fill a byte, and "Zm-_" uses the URL alphabet.
    for (const std::string_view malo :
         {"Zg==", "Zm9v!", "Zm9vY", "Zh", "Zm9", "Zm 9v", "Zm9v\n", "Zm-_", "="}) {
        EXPECT_FALSE(acceso::decodificarBase64(malo).has_value()) << malo;
    }
}

TEST(Hash, LeeLasPartesYLasVuelveAEscribir) {
    const auto leido = acceso::leerHash(kClave);
    // An empty problema means the text was accepted; ASSERT ends the test before valor is looked
    // at otherwise.
    ASSERT_EQ(leido.problema, "");
    EXPECT_EQ(leido.valor.iteraciones, 1000u);
    EXPECT_EQ(hex(leido.valor.sal), "101112131415161718191a1b1c1d1e1f");
    EXPECT_EQ(acceso::escribirHash(leido.valor), kClave);
}

TEST(Hash, RechazaLoMalFormado) {
    const std::string s(kSal);
    const std::string h(kHash);
    // Rows pair a text with a fragment of the expected message. The limits are tried one step
    // outside: 10000001 iterations, and a salt of 20 characters, which is 15 bytes. The 23-digit
    // count does not fit in 64 bits, so it must be reported as too large and not wrap into range.
    const std::pair<std::string, std::string_view> casos[] = {
        {"patata", "no es un hash"},
        {"$pbkdf2-sha256$1000$" + s + "$" + h, "no es un hash"},
        {"$pbkdf2-sha256$i=1000$" + s, "no es un hash"},
        {"$pbkdf2-sha256$i=1000$" + s + "$" + h + "$", "no es un hash"},
        {"$pbkdf2-sha1$i=1000$" + s + "$" + h, "no es un hash"},
        {"$pbkdf2-sha256$i=$" + s + "$" + h, "entero decimal"},
        {"$pbkdf2-sha256$i=+5$" + s + "$" + h, "entero decimal"},
        {"$pbkdf2-sha256$i=1e3$" + s + "$" + h, "entero decimal"},
        {"$pbkdf2-sha256$i=01000$" + s + "$" + h, "entero decimal"},
        {"$pbkdf2-sha256$i=10000001$" + s + "$" + h, "pasa de 10000000"},
        {"$pbkdf2-sha256$i=2147483647$" + s + "$" + h, "pasa de 10000000"},
        {"$pbkdf2-sha256$i=99999999999999999999999$" + s + "$" + h, "pasa de"},
        {"$pbkdf2-sha256$i=0$" + s + "$" + h, "es 0"},
        {"$pbkdf2-sha256$i=1000$AAECAwQFBgcICQoLDA0O$" + h, "menos de 16"},
        {"$pbkdf2-sha256$i=1000$" + s + "$" + std::string(42, 'A'), "no tiene 32"},  // 31 bytes
        {"$pbkdf2-sha256$i=1000$" + s + "$" + std::string(44, 'A'), "no tiene 32"},  // 33 bytes
        {"$pbkdf2-sha256$i=1000$" + s + "==$" + h, "base64"},
        {"$pbkdf2-sha256$i=1000$" + s + "$" + h + "=", "base64"},
    };
    for (const auto& [texto, problema] : casos) {
        const auto leido = acceso::leerHash(texto);
        EXPECT_NE(leido.problema.find(problema), std::string_view::npos)
            << texto << " -> " << leido.problema;
    }
    // Exactly 10000000 is accepted, so the limit is inclusive.
    EXPECT_EQ(acceso::leerHash("$pbkdf2-sha256$i=10000000$" + s + "$" + h).problema, "");
}

TEST(Ajustes, LeeLaCuentaEnCualquierOrdenYForma) {
    const std::string clave(kClave);
    // Either order, no final line end, a UTF-8 byte order mark, CRLF, tabs and blanks around names
    // and values must all read alike. The commented-out clave must count neither as a value nor as
    // a repetition.
    for (const std::string& texto :
         {"usuario = ejemplo1\nclave = " + clave + "\n", "clave=" + clave + "\nusuario=ejemplo1",
          "\xEF\xBB\xBF# nota\r\n\r\n\t usuario\t= ejemplo1 \r\n  #clave = otra\r\nclave = " +
              clave + "\r\n"}) {
        const auto leidos = acceso::leerAjustes(texto);
        EXPECT_EQ(leidos.problema, "") << texto;
        EXPECT_EQ(leidos.valor.usuario, "ejemplo1");
        EXPECT_EQ(leidos.valor.clave, kClave);
    }
}

TEST(Ajustes, DiceQueFallaYEnQueLineaSinCitarElArchivo) {
    const std::string clave(kClave);
    const std::string cuenta = "usuario = ejemplo1\nclave = " + clave + "\n";
    // Blank and comment lines count in the numbering. The literal after \x01 is split because "b"
    // would otherwise be read as a further hex digit. The bad UTF-8 is, in order, an overlong NUL,
    // the surrogate U+D800, U+110000 just past the last code point, a sequence cut short and a
    // lone continuation byte.
    const std::pair<std::string, std::string_view> casos[] = {
        {"", "falta el ajuste usuario"},
        {"usuario = ejemplo1\n", "falta el ajuste clave"},
        {"clave = " + clave + "\n", "falta el ajuste usuario"},
        {"\n# x\nusuario ejemplo1\n", "línea 3: falta el signo ="},
        {cuenta + "Usuario = otro1\n", "línea 3: ajuste desconocido"},
        {cuenta + "usuario = otro1\n", "línea 3: el ajuste usuario está repetido"},
        {cuenta + "clave = " + clave + "\n", "línea 3: el ajuste clave está repetido"},
        {"usuario = " + std::string(99, 'a') + "\n", "línea 1: el usuario tiene más de 98"},
        {"usuario = a\x01"
         "b\n",
         "línea 1: el usuario tiene blancos o bytes de control"},
        {"usuario = ejemplo1\nclave = secreto\n", "línea 2: la clave no es un hash"},
        {"usuario = ejemplo1\nclave = " + clave + "\xC0\x80", "no es texto UTF-8"},
        {"usuario = \xED\xA0\x80\n", "no es texto UTF-8"},
        {"usuario = \xF4\x90\x80\x80\n", "no es texto UTF-8"},
        {"usuario = \xE2\x82\n", "no es texto UTF-8"},
        {"usuario = \x80\n", "no es texto UTF-8"},
    };
    for (const auto& [texto, problema] : casos) {
        const auto leidos = acceso::leerAjustes(texto);
        // Position 0 is required, so the message must open with the line number or the fault
        // itself.
        EXPECT_EQ(leidos.problema.find(problema), 0u) << texto << " -> " << leidos.problema;
        // "secreto" is one row's bad clave and kSal is part of kClave, so a message that quoted
        // its line would be caught.
        EXPECT_EQ(leidos.problema.find("secreto"), std::string::npos);
        EXPECT_EQ(leidos.problema.find(kSal), std::string::npos);
    }
    // Characters of two, three and four bytes are valid in a name.
    EXPECT_EQ(acceso::leerAjustes("usuario = señor€😀\nclave = " + clave).problema, "");
}

TEST(Ajustes, PalabrasQueUnaCuentaAdmite) {
    EXPECT_EQ(acceso::problemaDePalabra(std::string(98, 'a')), "");
    EXPECT_NE(acceso::problemaDePalabra(std::string(99, 'a')), "");
    EXPECT_NE(acceso::problemaDePalabra(""), "");
    // Appending c as a char keeps '\0' inside the word, where a literal would end at it; int{c}
    // prints a readable code on failure.
    for (const char c : {' ', '\t', '\n', '\r', '\v', '\f', '\0', '\x7f'}) {
        EXPECT_NE(acceso::problemaDePalabra(std::string("ab") + c + "cd"), "") << int{c};
    }
}

TEST(Cripto, Pbkdf2ConValoresConocidos) {
    struct Caso {
        std::string_view clave, sal;
        std::uint32_t iteraciones;
        std::size_t largo;
        std::string_view esperado;
    };
    // The sv suffix keeps the NULs inside the last password and salt, which a plain literal would
    // cut to "pass" and "sa". That row also asks for 16 bytes, less than one SHA-256 output.
    const Caso casos[] = {
        {"password", "salt", 1, 32,
         "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {"password", "salt", 4096, 32,
         "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 32,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1"},
        {"pass\0word"sv, "sa\0lt"sv, 4096, 16, "89b69d0516f829893c696226650a8687"},
    };
    for (const auto& c : casos) {
        // The buffer's size is what tells derivarClave how many bytes to produce.
        std::vector<unsigned char> salida(c.largo);
        ASSERT_TRUE(acceso::derivarClave(c.clave, bytes(c.sal), c.iteraciones, salida));
        EXPECT_EQ(hex(salida), c.esperado) << c.clave;
    }
    std::array<unsigned char, 32> salida{};
    // Zero iterations must be reported as a failure.
    EXPECT_FALSE(acceso::derivarClave("x", bytes("salt"), 0, salida));
}

TEST(Cripto, ComparacionYAzar) {
    const auto a = bytes("0123456789abcdef");
    auto b = a;
    EXPECT_TRUE(acceso::igualesEnTiempoConstante(a, b));
    // Only the last byte differs, so a comparison that stopped short would miss it.
    b.back() = 'g';
    EXPECT_FALSE(acceso::igualesEnTiempoConstante(a, b));
    // A 15-byte prefix of a: equal contents up to the shorter length must not count as equal.
    b = bytes("0123456789abcde");
    EXPECT_FALSE(acceso::igualesEnTiempoConstante(a, b));

    std::array<unsigned char, 16> x{};
    std::array<unsigned char, 16> y{};
    ASSERT_TRUE(acceso::bytesAlAzar(x));
    ASSERT_TRUE(acceso::bytesAlAzar(y));
    // Two honest 16-byte draws coincide with probability 2^-128, so a failure means the source is
    // not random. The comparison with zeros catches a first buffer left unwritten.
    EXPECT_NE(x, y);
    EXPECT_NE(x, decltype(x){});
}

}  // namespace
