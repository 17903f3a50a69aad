// A case file read, or refused with a reason that names the case and the field at fault.
#include "casos/casos.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "casos/nombres.h"

namespace comprobar {
namespace {

// A file `prueba.json` of this test's own: tests run side by side, and builds too.
std::filesystem::path archivo() {
    // The process id keeps parallel runs apart and the test's name keeps tests of one run apart.
    // Within one test every call gives the same path, which TearDown relies on.
    // current_test_info() is null when no test is running, so this cannot be called from a static
    // initializer.
    const auto carpeta = std::filesystem::path(testing::TempDir()) /
                         ("casos-" + std::to_string(::getpid()) + "-" +
                          testing::UnitTest::GetInstance()->current_test_info()->name());
    // Folders that already exist are no error here, so a test may call this as often as it likes.
    std::filesystem::create_directories(carpeta);
    return carpeta / "prueba.json";
}

// The file `prueba.json` holding `casos` as its list of cases.
std::filesystem::path tabla(std::string_view casos) {
    // The path is kept because it is needed twice: to write the file and to hand it to leerTabla.
    auto ruta = archivo();
    // The stream is a temporary: it is destroyed at the end of this statement, which flushes and
    // closes the file before anyone reads it. `casos` goes in unescaped, so it may hold one case,
    // several separated by commas, or broken JSON.
    std::ofstream(ruta, std::ios::binary)
        << R"({"programa": "prueba", "resumen": "r", "casos": [)" << casos << "]}";
    return ruta;
}

// Each test's folder goes with it.
class Casos : public testing::Test {
protected:
    // Works out the same folder again instead of storing it. A test that writes through archivo()
    // or tabla() has to be a TEST_F of this fixture, or its folder stays behind.
    void TearDown() override { std::filesystem::remove_all(archivo().parent_path()); }
};

// In a raw string `\n` is a backslash and an n, which the JSON reader turns into a line end. That
// is why the test below expects a real newline in `salida`.
constexpr std::string_view kBueno =
    R"({"nombre": "uno", "entrada": "1\n", "salida": "> 2\n", "estado": 0})";

TEST_F(Casos, UnaTablaBienLeida) {
    std::string problema;
    // The first case has just the four fields kBueno gives; the second adds optional ones, so both
    // the defaults and the full form are read in one table.
    const auto t = leerTabla(tabla(std::string(kBueno) + R"(, {"nombre": "dos", "entrada": "",
        "salida": "", "estado": 3, "eleccion": "e", "etiquetas": [], "sin_preguntas": true,
        "archivos": {"datos/a.txt": "x"}, "forma": {"prefijo": "", "huecos": ["h"],
        "final": "."}})"),
                             problema);
    // Fatal on purpose: the lines below dereference `t`, and the next check guards the indexes 0
    // and 1 in the same way.
    ASSERT_TRUE(t) << problema;
    ASSERT_EQ(t->casos.size(), 2U);
    EXPECT_EQ(t->programa, "prueba");
    EXPECT_EQ(t->casos[0].salida, "> 2\n");
    EXPECT_EQ(t->casos[1].estado, 3);
    EXPECT_EQ(t->casos[1].eleccion, "e");
    EXPECT_TRUE(t->casos[1].sinPreguntas);
    ASSERT_TRUE(t->casos[1].forma);
    EXPECT_EQ(t->casos[1].forma->huecos, std::vector<std::string>{"h"});
}

struct Rechazo {
    std::string_view casos;
    std::string_view porque;  // a part of the problem said
};

TEST_F(Casos, CadaFaltaDichaConSuCampo) {
    // Each row goes into an otherwise good table, so the refusal comes from the row itself. The
    // last row holds two cases, since a repeated name needs a pair to show.
    static constexpr Rechazo kCasos[] = {
        {R"({"nombre": "uno", "entrada": "", "salida": ""})", "«estado»: falta"},
        {R"({"nombre": "", "entrada": "", "salida": "", "estado": 0})", "«nombre»: está vacío"},
        {R"({"nombre": "uno", "entrada": "", "salida": "", "estado": 0, "otro": 1})", "otro"},
        {R"({"nombre": "uno", "entrada": "", "salida": "", "estado": 300})", "0 a 255"},
        {R"({"nombre": "uno", "entrada": 5, "salida": "", "estado": 0})", "«entrada»"},
        {R"({"nombre": "uno", "entrada": "", "salida": "", "estado": 0, "fifos": "f"})",
         "«fifos»: debe ser una lista"},
        {R"({"nombre": "uno", "entrada": "", "salida": "", "estado": 0,
             "sin_preguntas": 1})",
         "«sin_preguntas»: debe ser true o false"},
        {R"({"nombre": "uno", "entrada": "", "salida": "", "estado": 0, "solo": "mac"})",
         "debe ser «linux» o «windows», no «mac»"},
        {R"({"nombre": "uno", "entrada": "", "salida": "", "estado": 0,
             "archivos": {"../fuera": ""}})",
         "«archivos»"},
        {R"({"nombre": "uno", "entrada": "", "salida": "", "estado": 0,
             "archivos": {"a": "", "a/b": ""}})",
         "que no es una carpeta"},
        {R"({"nombre": "uno", "entrada": "", "salida": "", "estado": 0,
             "entorno": {"PATH": "/"}})",
         "no «PATH»"},
        {R"({"nombre": "uno", "entrada": "", "salida": "", "estado": 0,
             "forma": {"prefijo": "", "huecos": "h", "final": ""}})",
         "«huecos»: debe ser una lista"},
        {R"({"nombre": "uno", "entrada": "", "salida": "", "estado": 0,
             "etiquetas": ["nueva"]})",
         "«nueva» no está en las etiquetas de la tabla"},
        {R"({"nombre": "uno", "entrada": "", "salida": "", "estado": 0},
            {"nombre": "uno", "entrada": "", "salida": "", "estado": 0})",
         "otro caso se llama igual"},
    };
    for (const auto& c : kCasos) {
        std::string problema;
        EXPECT_FALSE(leerTabla(tabla(c.casos), problema)) << c.casos;
        // Just a fragment is looked for, so the wording around it can change as long as the field
        // or the reason is still said.
        EXPECT_NE(problema.find(c.porque), std::string::npos) << problema;
    }
}

// Three ways to fail: JSON cut short, JSON that is not an object, and an object whose program
// differs from the file's name, with an empty summary and no cases.
TEST_F(Casos, LoQueNoEsUnaTabla) {
    const auto ruta = archivo();
    for (const std::string_view texto : {"[", "[]", R"({"programa": "otro", "resumen": "",
                                                       "casos": []})"}) {
        // Opening truncates, so each text replaces the one before it in the same file.
        std::ofstream(ruta, std::ios::binary) << texto;
        std::string problema;
        EXPECT_FALSE(leerTabla(ruta, problema)) << texto;
        EXPECT_NE(problema.find("prueba.json"), std::string::npos) << problema;
    }
    std::string problema;
    // A file that does not exist must be refused through the return value too, without throwing.
    // Its message is left unchecked.
    EXPECT_FALSE(leerTabla(std::filesystem::path(testing::TempDir()) / "no_hay.json", problema));
}

// One rule for the names of files: what a table may name in a case's folder, and what
// comprobar makes of a name it gives a file itself.
TEST(Nombres, LoQueCadaSistemaAdmite) {
    // Devices are matched whatever their case and up to the first dot, so `aux.txt` and `con .c`
    // are devices, while `COM0`, `LPT10` and `consola` are not. Devices and names with a leading
    // dot get a `_` in front, trailing dots and spaces go, and a name left empty becomes `_`.
    const struct {
        std::string_view nombre, paraTodos;
        bool dispositivo;
    } filas[] = {
        {"ana", "ana", false},
        {"CON", "_CON", true},
        {"Nul", "_Nul", true},
        {"aux.txt", "_aux.txt", true},
        {"con .c", "_con .c", true},
        {"com9", "_com9", true},
        {"COM0", "COM0", false},
        {"LPT10", "LPT10", false},
        {"consola", "consola", false},
        {"a/b:c*", "a_b_c_", false},
        {"fin. ", "fin", false},
        {".oculto", "_.oculto", false},
        {"..", "_", false},
        {"", "_", false},
        {"tab\tu", "tab_u", false},
    };
    for (const auto& f : filas) {
        EXPECT_EQ(esDispositivo(f.nombre), f.dispositivo) << f.nombre;
        EXPECT_EQ(nombreParaTodos(f.nombre), f.paraTodos) << f.nombre;
        // What is made of a name is one every system takes, and a table could name.
        const std::string hecho = nombreParaTodos(f.nombre);
        // Checks the result by the rules themselves and not just against the table: a replacement
        // that made a new device name or a bad ending would show here.
        EXPECT_FALSE(esDispositivo(hecho) || finalAjeno(hecho)) << hecho;
        EXPECT_EQ(std::count_if(hecho.begin(), hecho.end(), caracterAjeno), 0) << hecho;
    }
}

}  // namespace
}  // namespace comprobar
