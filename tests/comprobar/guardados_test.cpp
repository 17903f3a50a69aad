// What a compiled source's result is kept under: every file its compiler is given (the
// student's own, under their names), and nothing else of the class.
#include "clase/guardados.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "clase/compilar.h"
#include "clase/entregas.h"

namespace comprobar {
namespace {

class Legible : public testing::Test {
protected:
    void SetUp() override {
        clase_ = std::filesystem::path(testing::TempDir()) /
                 ("legible-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(clase_);
        std::filesystem::create_directories(clase_);
        poner("ana/hola.c", "#include \"mensaje.h\"\n");
        poner("ana/mensaje.h", "#define MENSAJE \"Hola\"\n");
        poner("ana/lib/util.h", "int f(void);\n");
        poner("beto/hola.c", "int main(void) { return 0; }\n");
        poner("Ruiz, Carla_34567_assignsubmission_file_hola.c", "#include \"util.h\"\n");
        poner("Ruiz, Carla_34567_assignsubmission_file_util.h", "int g(void);\n");
        poner("Gil, Dani_45678_assignsubmission_file_util.h", "int h(void);\n");
    }
    void TearDown() override { std::filesystem::remove_all(clase_); }

    void poner(const std::string& nombre, const std::string& texto) {
        std::filesystem::create_directories((clase_ / nombre).parent_path());
        std::ofstream(clase_ / nombre, std::ios::binary) << texto;
    }

    // What the compiler of `alumno`'s `fuente` is given, as the class reads its folder now.
    std::optional<std::vector<Archivo>> dadas(const std::string& alumno,
                                              const std::string& fuente) {
        Ajenas ajenas;
        std::string problema;
        const auto todos = estudiantesDe(clase_, ajenas, problema);
        const auto e = std::find_if(todos.begin(), todos.end(),
                                    [&](const Estudiante& cual) { return cual.nombre == alumno; });
        return e == todos.end() ? std::nullopt : fuentesDadas(e->archivos, clase_ / fuente);
    }

    std::optional<std::string> clave(const std::string& alumno, const std::string& fuente) {
        const auto d = dadas(alumno, fuente);
        return d ? legible(*d) : std::nullopt;
    }

    std::filesystem::path clase_;
};

// A student's own files, under their own names: a classmate's beside them in a folder without
// folders is not given, nor is a link.
TEST_F(Legible, SoloLosSuyos) {
    const auto carla = dadas("Ruiz, Carla", "Ruiz, Carla_34567_assignsubmission_file_hola.c");
    ASSERT_TRUE(carla);
    ASSERT_EQ(carla->size(), 2U);
    EXPECT_EQ((*carla)[0].nombre, "hola.c");
    EXPECT_EQ((*carla)[1].nombre, "util.h");
    std::filesystem::create_symlink("/usr/include/stdio.h", clase_ / "ana" / "enlace.h");
    const auto ana = dadas("ana", "ana/hola.c");
    ASSERT_TRUE(ana);
    std::vector<std::string> nombres(ana->size());
    std::transform(ana->begin(), ana->end(), nombres.begin(),
                   [](const Archivo& a) { return a.nombre; });
    EXPECT_EQ(nombres, (std::vector<std::string>{"hola.c", "lib/util.h", "mensaje.h"}));
    EXPECT_FALSE(dadas("ana", "ana/enlace.h"));
}

// Each change the compiler could see gives another key; what it is not given, none.
TEST_F(Legible, CambiaConLoQueElCompiladorLee) {
    const auto antes = clave("ana", "ana/hola.c");
    const auto carla = clave("Ruiz, Carla", "Ruiz, Carla_34567_assignsubmission_file_hola.c");
    ASSERT_TRUE(antes);
    ASSERT_TRUE(carla);
    EXPECT_EQ(clave("ana", "ana/hola.c"), antes);
    poner(".comprobar/resultado.json", "{}");
    poner("informes/" + std::string(kMarcaDeInformes), "");
    poner("informes/ana.html", "<p>");
    poner("ana/.oculto.h", "x");
    poner("beto/hola.c", "int main(void) { return 1; }\n");
    poner("Gil, Dani_45678_assignsubmission_file_util.h", "int i(void);\n");
    std::filesystem::create_symlink("/usr/include/stdio.h", clase_ / "ana" / "enlace.h");
    EXPECT_EQ(clave("ana", "ana/hola.c"), antes);
    EXPECT_EQ(clave("Ruiz, Carla", "Ruiz, Carla_34567_assignsubmission_file_hola.c"), carla);
    const struct {
        const char* nombre;
        const char* texto;
    } cambios[] = {{"ana/mensaje.h", "#define MENSAJE \"Adiós\"\n"},
                   {"ana/lib/util.h", "int g(void);\n"},
                   {"ana/nuevo.h", ""}};
    std::string previa = *antes;
    for (const auto& c : cambios) {
        poner(c.nombre, c.texto);
        const auto ahora = clave("ana", "ana/hola.c");
        ASSERT_TRUE(ahora) << c.nombre;
        EXPECT_NE(*ahora, previa) << c.nombre;
        previa = *ahora;
    }
    // A name moved with its bytes unchanged is another file to an #include.
    std::filesystem::rename(clase_ / "ana" / "nuevo.h", clase_ / "ana" / "otro.h");
    EXPECT_NE(clave("ana", "ana/hola.c"), previa);
    poner("Ruiz, Carla_34567_assignsubmission_file_util.h", "int j(void);\n");
    EXPECT_NE(clave("Ruiz, Carla", "Ruiz, Carla_34567_assignsubmission_file_hola.c"), carla);
}

// Comprobar's folders are those it wrote in the class and recorded, each once; one outside the
// class is not the class's to leave out.
TEST_F(Legible, LasCarpetasNuestrasSonLasAnotadas) {
    const auto memoria = clase_ / std::string(kCarpetaGuardada);
    EXPECT_EQ(carpetasNuestras(clase_), std::vector<std::filesystem::path>{memoria});
    poner("paginas/a.html", "");
    poner("sub/dentro/a.html", "");
    ASSERT_TRUE(anotarInformes(clase_, clase_ / "paginas"));
    ASSERT_TRUE(anotarInformes(clase_ / ".", clase_ / "sub" / ".." / "paginas"));
    ASSERT_TRUE(anotarInformes(clase_, clase_ / "sub/dentro"));
    ASSERT_TRUE(anotarInformes(clase_ / "sub", clase_ / "paginas"));
    const std::vector<std::filesystem::path> esperadas = {memoria, clase_ / "paginas",
                                                          clase_ / "sub/dentro"};
    EXPECT_EQ(carpetasNuestras(clase_), esperadas);
    EXPECT_EQ(carpetasNuestras(clase_ / "sub"),
              std::vector<std::filesystem::path>{clase_ / "sub" / std::string(kCarpetaGuardada)});
}

TEST_F(Legible, NadaPasadoElLimite) {
    std::vector<Archivo> muchos;
    for (std::size_t i = 0; i <= kEntradasLeibles; ++i) {
        muchos.push_back({clase_ / "ana" / "hola.c", std::to_string(i).append(".h")});
    }
    EXPECT_FALSE(legible(muchos));
    muchos.pop_back();
    EXPECT_TRUE(legible(muchos));
    EXPECT_TRUE(clave("ana", "ana/hola.c"));
    poner("ana/grande.bin", std::string(kBytesLeibles, 'x'));
    EXPECT_FALSE(clave("ana", "ana/hola.c"));
}

}  // namespace
}  // namespace comprobar
