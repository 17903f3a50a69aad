// A class's compile command: the language said whatever the ending, the source never taken for
// an option, warnings on and the teacher's words after them.
#include "clase/compilar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sistema/rutas.h"

namespace comprobar {
namespace {

// Each row's whole argument list is compared, so a missing, extra or misplaced argument fails as
// surely as a wrong one.
TEST(Compilar, ElLenguajeYElNombreNoSonDelFinal) {
    // enC is set apart from the ending: "Media.C" must compile as C, though compilers commonly
    // read .C as C++. A bare leading - would pass for an option, and a bare @ for a file of
    // arguments.
    const struct {
        bool enC;
        const char* nombre;
    } casos[] = {{true, "media.c"},  {true, "Media.C"}, {false, "a.cpp"},   {false, "a.CPP"},
                 {false, "a.Cpp"},   {false, "a.C++"},  {true, "-media.c"}, {true, "-o_media.c"},
                 {true, "@media.c"}, {false, "-x.cc"},  {true, "--help.c"}};
    const auto carpeta = ruta(testing::TempDir()) / ruta("alumno");
    const auto programa = ruta(testing::TempDir()) / ruta("nuestra") / ruta("media");
    for (const auto& c : casos) {
        const auto fuente = carpeta / ruta(c.nombre);
        const auto o = ordenDeCompilar({"/usr/bin/cc", "-std=c99", "-Wno-format"}, c.enC, fuente,
                                       {{fuente, c.nombre}}, programa, Encierro{}, 1U << 30);
        // -Wall goes before the given options, so -Wno-format can still switch off part of it. The
        // path after -o is copied from the result itself, so this list proves only its position;
        // its file name is checked below.
        std::vector<std::string> esperados{"/usr/bin/cc",
                                           "-Wall",
                                           "-std=c99",
                                           "-Wno-format",
                                           "-o",
                                           o.argumentos.size() > 5 ? o.argumentos[5] : "",
                                           "-x",
                                           c.enC ? "c" : "c++",
                                           std::string("./") + c.nombre,
                                           "-x",
                                           "none"};
        if (c.enC) {
            // Linkers search libraries in order, so -lm follows the source that needs it.
            esperados.emplace_back("-lm");
        }
        EXPECT_EQ(o.argumentos, esperados) << c.nombre;
        EXPECT_EQ(ruta(o.argumentos[5]).filename(), programa.filename()) << c.nombre;
        // The source is passed as "./" plus its name, which resolves only from this folder.
        EXPECT_EQ(o.carpeta, carpeta) << c.nombre;
        EXPECT_EQ(o.memoria, 1U << 30);
    }
}

// Only the student's own files, each once, the source first whatever others are named.
TEST(Compilar, SeLeDanSoloLosSuyos) {
    const auto carpeta = ruta(testing::TempDir());
    // Two entries share the name hola.c, one is flagged false, and lib/../../x.h climbs out of the
    // folder.
    const std::vector<Archivo> suyos{{carpeta / ruta("a/otra/hola.c"), "hola.c"},
                                     {carpeta / ruta("a/enlace.h"), "enlace.h", false},
                                     {carpeta / ruta("a/hola.c"), "hola.c"},
                                     {carpeta / ruta("a/lib/u.h"), "lib/u.h"},
                                     {carpeta / ruta("a/raro"), "lib/../../x.h"}};
    const auto d = fuentesDadas(suyos, carpeta / ruta("a/hola.c"));
    ASSERT_TRUE(d);
    // Left are a/hola.c, third in the list but now first, and lib/u.h; a/otra/hola.c loses its
    // name to the source.
    ASSERT_EQ(d->size(), 2U);
    EXPECT_EQ((*d)[0].ruta, carpeta / ruta("a/hola.c"));
    EXPECT_EQ((*d)[1].nombre, "lib/u.h");
    // A source that is itself flagged, climbing or unlisted gives no result at all, rather than a
    // shorter list.
    EXPECT_FALSE(fuentesDadas(suyos, carpeta / ruta("a/enlace.h")));
    EXPECT_FALSE(fuentesDadas(suyos, carpeta / ruta("a/raro")));
    EXPECT_FALSE(fuentesDadas(suyos, carpeta / ruta("nadie.c")));
}

}  // namespace
}  // namespace comprobar
