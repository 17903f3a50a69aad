// The learner's command as each case runs it, each case in a folder of its own: only the script
// an interpreter is given is looked for where comprobar was started, and given with its full
// path; every other argument goes as typed. A program dropped on comprobar: the exercise its
// file's name says.
#include "modos/modos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "modos/interprete.h"

namespace comprobar {
namespace {

namespace fs = std::filesystem;

// A folder of its own made the current one, with the files `archivos` in it; the folder before
// comes back, and this one goes, at the end.
class EnCarpeta : public ::testing::Test {
protected:
    void SetUp() override {
        antes_ = fs::current_path();
        carpeta_ =
            fs::temp_directory_path() /
            ("modos_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(carpeta_ / "sub");
        for (const char* a : {"hola.py", "sub/dos.py", "datos.txt"}) {
            std::ofstream(carpeta_ / a) << "print(1)\n";
        }
        fs::current_path(carpeta_);
    }
    void TearDown() override {
        fs::current_path(antes_);
        std::error_code e;
        fs::remove_all(carpeta_, e);
    }
    // As the system names the current folder, links resolved.
    static std::string absoluta(const std::string& a) { return (fs::current_path() / a).string(); }

    fs::path antes_, carpeta_;
};

TEST_F(EnCarpeta, SoloElGuionDelInterpreteTomaSuRuta) {
    struct Caso {
        std::vector<std::string> orden;
        std::vector<std::string> argumentos;  // after the executable
    };
    const std::vector<Caso> tabla = {
        {{"python3", "hola.py"}, {absoluta("hola.py")}},
        {{"python3", "sub/dos.py", "datos.txt"}, {absoluta("sub/dos.py"), "datos.txt"}},
        // Options first: the script is the first argument that is not one.
        {{"python3", "-u", "-B", "hola.py"}, {"-u", "-B", absoluta("hola.py")}},
        {{"python3", "-u", "hola.py", "hola.py"}, {"-u", absoluta("hola.py"), "hola.py"}},
        // A name that is not a file here, or a full path, goes as typed.
        {{"node", "no_esta.js"}, {"no_esta.js"}},
        {{"node", absoluta("hola.py")}, {absoluta("hola.py")}},
        // Not an interpreter: its arguments are its own.
        {{"./a.out", "hola.py"}, {"hola.py"}},
        {{"python3.11", "hola.py"}, {absoluta("hola.py")}},
    };
    for (const auto& c : tabla) {
        std::vector<std::string> esperados{"/usr/bin/" + c.orden[0]};
        esperados.insert(esperados.end(), c.argumentos.begin(), c.argumentos.end());
        EXPECT_EQ(argumentosDe("/usr/bin/" + c.orden[0], c.orden), esperados) << c.orden[1];
    }
}

TEST(Soltado, ElEjercicioQueDiceSuNombre) {
    struct Caso {
        const char* archivo;
        const char* ejercicio;
    };
    const Caso kCasos[] = {
        {"multiplo.exe", "multiplo"},
        {"Multiplo.exe", "multiplo"},
        {"multiplo (2).exe", "multiplo"},
        {"C:\\Users\\Ana\\Descargas\\NUMERO_LETRAS - copia (3).EXE", "numero_letras"},
        {"/home/ana/Multiplo - Copy.exe", "multiplo"},
        {"multiplo(12).exe", "multiplo"},
        // Not the marks of a copy: left as they are.
        {"multiplo (dos).exe", "multiplo (dos)"},
        {"media ().exe", "media ()"},
        {"hola", "hola"},
        {".exe", ".exe"},
    };
    for (const auto& c : kCasos) {
        EXPECT_EQ(ejercicioDelArchivo(c.archivo), c.ejercicio) << c.archivo;
    }
}

}  // namespace
}  // namespace comprobar
