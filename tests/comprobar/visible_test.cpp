// The visible forms and the diff, example by example: what a learner reads of a difference.
#include "visible/visible.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace comprobar {
namespace {

struct Visto {
    std::string_view bytes;
    std::string_view visto;
};

TEST(Visible, VisibleDeCadaClaseDeByte) {
    using namespace std::string_view_literals;
    static constexpr Visto kCasos[] = {
        {"hola", "hola"},
        {"a\n", "a\\n"},
        {"a\r\n", "a\\r\\n"},
        {"a\tb", "a\\tb"},
        {"a b", "a b"},
        {"a \n", "a·\\n"},
        {"fin ", "fin·"},
        {"\\", "\\\\"},
        {"\x1b[2J", "\\x1B[2J"},
        {"\0"sv, "\\x00"},
        {"\x7f", "\\x7F"},
        {"\xff", "\\xFF"},
        {"\xc3", "\\xC3"},
        {"eñe", "eñe"},
        {"\xc2\x85", "\\xC2\\x85"},
        {"a\u200bb", "a\\u{200B}b"},
        {"\u202e", "\\u{202E}"},
        {"\ufeff", "\\u{FEFF}"},
    };
    for (const auto& c : kCasos) {
        EXPECT_EQ(visible(c.bytes), c.visto) << testing::PrintToString(std::string(c.bytes));
    }
}

struct Diferencia {
    std::string_view esperada, recibida;
    std::size_t llegados;
    std::string_view diff;
};

TEST(Visible, DiferenciasComoDiffUnificado) {
    static constexpr Diferencia kCasos[] = {
        // One line changed among equal ones.
        {"a\nb\nc\n", "a\nB\nc\n", 0,
         "--- esperada\n+++ recibida\n@@ -1,3 +1,3 @@\n a\\n\n-b\\n\n+B\\n\n c\\n\n"
         "primera diferencia en el byte 2 (se esperaban 6 bytes y llegaron 6)\n"},
        // What is missing at the end, with both sizes.
        {"a\nb\n", "a\n", 0,
         "--- esperada\n+++ recibida\n@@ -1,2 +1,1 @@\n a\\n\n-b\\n\n"
         "primera diferencia en el byte 2 (se esperaban 4 bytes y llegaron 2)\n"},
        // A blank at the end of a line is seen.
        {"x\n", "x \n", 0,
         "--- esperada\n+++ recibida\n@@ -1,1 +1,1 @@\n-x\\n\n+x·\\n\n"
         "primera diferencia en el byte 1 (se esperaban 2 bytes y llegaron 3)\n"},
    };
    for (const auto& c : kCasos) {
        EXPECT_EQ(diferencias(c.esperada, c.recibida, c.llegados), c.diff)
            << testing::PrintToString(std::string(c.recibida));
    }
}

TEST(Visible, PrimeraDiferencia) {
    EXPECT_EQ(primeraDiferencia("abc", "abd"), 2U);
    EXPECT_EQ(primeraDiferencia("ab", "abc"), 2U);
    EXPECT_EQ(primeraDiferencia("", "x"), 0U);
}

}  // namespace
}  // namespace comprobar
