// What a compiled source's result is kept under: everything its compiler can read in its
// folder, and nothing of what comprobar itself writes there.
#include "clase/guardados.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "clase/entregas.h"

namespace comprobar {
namespace {

class Legible : public testing::Test {
protected:
    void SetUp() override {
        carpeta_ = std::filesystem::path(testing::TempDir()) /
                   ("legible-" + std::to_string(::getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(carpeta_);
        std::filesystem::create_directories(carpeta_);
        poner("hola.c", "#include \"mensaje.h\"\n");
        poner("mensaje.h", "#define MENSAJE \"Hola\"\n");
        poner("lib/util.h", "int f(void);\n");
    }
    void TearDown() override { std::filesystem::remove_all(carpeta_); }

    void poner(const std::string& nombre, const std::string& texto) {
        std::filesystem::create_directories((carpeta_ / nombre).parent_path());
        std::ofstream(carpeta_ / nombre, std::ios::binary) << texto;
    }

    std::filesystem::path carpeta_;
};

// Each change the compiler could see gives another key; what comprobar writes, none.
TEST_F(Legible, CambiaConLoQueElCompiladorLee) {
    const auto antes = legible(carpeta_, carpetasNuestras(carpeta_));
    ASSERT_TRUE(antes);
    EXPECT_EQ(legible(carpeta_, carpetasNuestras(carpeta_)), antes);
    poner(std::string(kCarpetaGuardada) + "/resultado.json", "{}");
    poner("informes/" + std::string(kMarcaDeInformes), "");
    poner("informes/ana.html", "<p>");
    ASSERT_TRUE(anotarInformes(carpeta_, carpeta_ / "informes"));
    EXPECT_EQ(legible(carpeta_, carpetasNuestras(carpeta_)), antes);
    // The mark alone, which any folder may hold, hides nothing from the key.
    poner("trampa/" + std::string(kMarcaDeInformes), "");
    EXPECT_NE(legible(carpeta_, carpetasNuestras(carpeta_)), antes);
    const struct {
        const char* nombre;
        const char* texto;
    } cambios[] = {{"mensaje.h", "#define MENSAJE \"Adiós\"\n"},
                   {"lib/util.h", "int g(void);\n"},
                   {"nuevo.h", ""},
                   {".oculto.h", "x"}};
    std::string previa = *legible(carpeta_, carpetasNuestras(carpeta_));
    for (const auto& c : cambios) {
        poner(c.nombre, c.texto);
        const auto ahora = legible(carpeta_, carpetasNuestras(carpeta_));
        ASSERT_TRUE(ahora) << c.nombre;
        EXPECT_NE(*ahora, previa) << c.nombre;
        previa = *ahora;
    }
    // A name moved with its bytes unchanged is another file to an #include.
    std::filesystem::rename(carpeta_ / "nuevo.h", carpeta_ / "otro.h");
    EXPECT_NE(legible(carpeta_), previa);
    previa = *legible(carpeta_);
    std::filesystem::create_symlink("/usr/include/stdio.h", carpeta_ / "enlace.h");
    EXPECT_NE(legible(carpeta_), previa);
}

// Comprobar's folders are those it wrote in the class and recorded, each once; one outside the
// class is not the class's to leave out.
TEST_F(Legible, LasCarpetasNuestrasSonLasAnotadas) {
    const auto memoria = carpeta_ / std::string(kCarpetaGuardada);
    EXPECT_EQ(carpetasNuestras(carpeta_), std::vector<std::filesystem::path>{memoria});
    poner("paginas/a.html", "");
    poner("sub/dentro/a.html", "");
    ASSERT_TRUE(anotarInformes(carpeta_, carpeta_ / "paginas"));
    ASSERT_TRUE(anotarInformes(carpeta_ / ".", carpeta_ / "sub" / ".." / "paginas"));
    ASSERT_TRUE(anotarInformes(carpeta_, carpeta_ / "sub/dentro"));
    ASSERT_TRUE(anotarInformes(carpeta_ / "sub", carpeta_ / "paginas"));
    const std::vector<std::filesystem::path> esperadas = {memoria, carpeta_ / "paginas",
                                                          carpeta_ / "sub/dentro"};
    EXPECT_EQ(carpetasNuestras(carpeta_), esperadas);
    EXPECT_EQ(carpetasNuestras(carpeta_ / "sub"),
              std::vector<std::filesystem::path>{carpeta_ / "sub" / std::string(kCarpetaGuardada)});
}

TEST_F(Legible, NadaPasadoElLimite) {
    for (std::size_t i = 0; i < kEntradasLeibles; ++i) {
        poner("muchos/" + std::to_string(i) + ".h", "");
    }
    EXPECT_FALSE(legible(carpeta_));
    std::filesystem::remove_all(carpeta_ / "muchos");
    EXPECT_TRUE(legible(carpeta_));
    poner("grande.bin", std::string(kBytesLeibles, 'x'));
    EXPECT_FALSE(legible(carpeta_));
}

}  // namespace
}  // namespace comprobar
