// comprobar's core on its own: how a run is judged and counted, what the report's last line and
// the options make of it. The runs are made up here; tests/comprobar.py runs real programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "casos/reglas.h"
#include "corridas.h"
#include "juicio/juicio.h"
#include "juicio/lenguaje.h"
#include "juicio/recuento.h"
#include "opciones/opciones.h"
#include "sistema/imagen.h"
#include "visible/visible.h"

namespace comprobar {
namespace {

using std::chrono::milliseconds;

Caso caso(std::string entrada, std::string salida) {
    Caso c;
    c.nombre = "uno";
    c.entrada = std::move(entrada);
    c.salida = std::move(salida);
    return c;
}

// `texto` with every run of blanks and line ends one blank: a sentence found however it was cut.
std::string desplegadas(const std::string& texto) {
    std::string r;
    for (const char c : texto) {
        const bool blanco = c == ' ' || c == '\n';
        if (!blanco || (!r.empty() && r.back() != ' ')) {
            r += blanco ? ' ' : c;
        }
    }
    return r;
}

TEST(Juicio, CadaFaltaEnSuOrdenYEnPalabras) {
    const Esperado e = esperado(caso("4\n", "> 16\n"), {}, Sistema::linux);
    Resultado r = corrida("16\n", {0});
    r.fin = Resultado::Fin::senal;
    r.codigo = 8;
    r.nombre = "SIGFPE";
    r.error = "x";
    const Juicio j = juzgar(e, 0, r, false);
    EXPECT_EQ(j.faltas, (std::vector<Falta>{Falta::salida, Falta::senal, Falta::salidaError,
                                            Falta::pregunta}));
    EXPECT_EQ(enPalabras(j, r, 0, milliseconds{5000}, Falta::salida),
              "terminó por la señal SIGFPE (8): una división entera entre cero, o del menor entero "
              "entre -1; escribió en la "
              "salida de error; esperó la línea 1 de la entrada sin haber mostrado antes su "
              "pregunta");
    r.fin = Resultado::Fin::tiempo;
    EXPECT_EQ(enPalabras(juzgar(e, 0, r, false), r, 0, milliseconds{2500}).substr(0, 43),
              "la salida es distinta; no terminó en 2,5 s");
}

TEST(Juicio, LaPreguntaSeMideEnCadaPausa) {
    const Esperado e = esperado(caso("1\n2\n", "a\n> b\n> c\n"), {}, Sistema::linux);
    // Shown before each wait: passes.
    EXPECT_TRUE(juzgar(e, 0, corrida("a\n> b\n> c\n", {4, 8}), false).paso());
    // Nothing new before the second line: that line is named.
    const Juicio j = juzgar(e, 0, corrida("a\n> b\n> c\n", {4, 4}), false);
    EXPECT_EQ(j.sinPregunta, 1U);
    // Where the waits cannot be seen, no prompt is judged.
    Resultado incierta = corrida("a\n> b\n> c\n", {0, 0, 0});
    incierta.pausasCiertas = false;
    EXPECT_TRUE(juzgar(e, 0, incierta, false).paso());
}

// The whole prompt is judged where the table says how its prompts end: a line end shown and
// the "> " after the answer (C++'s endl with cin.tie(nullptr), Python's print(end="") then
// readline) is a prompt shown in part, and the part that came late is said.
TEST(Juicio, LaPreguntaEnteraAntesDeLaPausa) {
    Esperado e = esperado(caso("1\n2\n", "a\n> b\n> c\n"), {}, Sistema::linux);
    e.finesDePregunta = {"> "};
    EXPECT_TRUE(juzgar(e, 0, corrida("a\n> b\n> c\n", {4, 8}), false).paso());
    const Juicio j = juzgar(e, 0, corrida("a\n> b\n> c\n", {2, 6}), false);
    EXPECT_EQ(j.faltas, std::vector<Falta>{Falta::pregunta});
    EXPECT_EQ(j.sinPregunta, 0U);
    EXPECT_EQ(j.tarde, "> ");
    EXPECT_EQ(enPalabras(j, {}, 0, milliseconds{5000}),
              "esperó la línea 1 de la entrada sin haber mostrado antes su pregunta entera: «>·» "
              "salió después");
}

// A program that waits past the last whole line answers only at the end of input, which a
// person typing never gives; a case about the end of input may.
TEST(Juicio, PausarPorMasEntradaDeLaQuePide) {
    Esperado e = esperado(caso("1\n", "> b\n"), {}, Sistema::linux);
    const Resultado r = corrida("> b\n", {2, 2});
    EXPECT_EQ(juzgar(e, 0, r, false).faltas, std::vector<Falta>{Falta::masEntrada});
    EXPECT_TRUE(enPalabras(juzgar(e, 0, r, false), r, 0, milliseconds{5000})
                    .starts_with("esperó más entrada de la que pide el ejercicio"));
    // One more question shown after the last line: the input ended before it, which is no
    // wait for the end of input.
    const Resultado pregunta = corrida("> b\n> ", {2, 6});
    const Juicio otra = juzgar(e, 0, pregunta, false);
    EXPECT_EQ(otra.faltas, (std::vector<Falta>{Falta::salida, Falta::sinRespuesta}));
    EXPECT_EQ(enPalabras(otra, pregunta, 0, milliseconds{5000}),
              "la salida es distinta; la entrada se acabó antes de la última pregunta del "
              "programa");
    e.finDeEntrada = true;
    EXPECT_TRUE(juzgar(e, 0, r, false).paso());
    // A last line with no line end is handed over with the end of input: no fault.
    const Esperado sinFin = esperado(caso("1", "> b\n"), {}, Sistema::linux);
    EXPECT_TRUE(juzgar(sinFin, 0, r, false).paso());
}

TEST(Juicio, LaPreguntaEnLaSalidaDeErrorSeVeComoEnElTerminal) {
    const Esperado e = esperado(caso("7\n", "> 49\n"), {}, Sistema::linux);
    Resultado r = corrida("49\n", {0});
    r.error = "> ";
    r.llegadosError = 2;
    r.erroresEnPausa = {2};
    const auto [visto, j] = juzgarComoSeVe(e, 0, r, false);
    EXPECT_TRUE(j.paso());
    EXPECT_EQ(visto.salida, "> 49\n");
    EXPECT_EQ(visto.llegados, 5U);
    EXPECT_EQ(visto.llegadosError, 0U);
    // Where the waits cannot be seen, nothing is moved: what went to standard error stays.
    Resultado incierta = r;
    incierta.pausasCiertas = false;
    const auto [tal, juicio] = juzgarComoSeVe(e, 0, incierta, false);
    EXPECT_EQ(tal.salida, "49\n");
    EXPECT_EQ(tal.error, "> ");
    EXPECT_FALSE(juicio.paso());
    // A note written before the prompt, whose output is right, stays a note on stderr.
    Resultado nota = corrida("> 49\n", {2});
    nota.error = "aviso\n";
    nota.erroresEnPausa = {6};
    EXPECT_EQ(juzgarComoSeVe(e, 0, nota, false).second.faltas,
              std::vector<Falta>{Falta::salidaError});
}

TEST(Juicio, TerminarMal) {
    Resultado r = corrida("", {});
    EXPECT_FALSE(terminoMal(r, 0));
    r.codigo = 1;
    EXPECT_FALSE(terminoMal(r, 0));  // a status alone is a choice's business
    r.error = "Traceback";
    EXPECT_TRUE(terminoMal(r, 0));  // with an interpreter's error, it ended badly
    // An error on standard error is one whatever the status: a shell's "division by 0"
    // goes on with status 0.
    EXPECT_TRUE(terminoMal(r, 1));
    r.fin = Resultado::Fin::excepcion;
    EXPECT_TRUE(terminoMal(r, 1));
}

TEST(Reglas, WindowsYLaPreguntaOculta) {
    Caso c = caso("u\nc\n", "U: C: \n-nan\n");
    c.oculta = "C: ";
    const Esperado e = esperado(c, {}, Sistema::windows);
    EXPECT_EQ(e.lineas, (std::vector<std::string>{"u\r\n", "c\r\n"}));
    EXPECT_EQ(e.salida, "U: C: \r\n-nan(ind)\r\n");
    EXPECT_EQ(e.salidaOculta, "U: C: \r\n\r\n-nan(ind)\r\n");
}

// An answer read key by key may be masked with asterisks, after the hidden prompt only.
TEST(Reglas, LaMascaraDeLaPreguntaOculta) {
    Caso c = caso("u\nc\n", "U: C: \nbien\n");
    c.oculta = "C: ";
    const Esperado e = esperado(c, {}, Sistema::linux);
    for (const char* bien :
         {"U: C: \nbien\n", "U: C: \n\nbien\n", "U: C: ***\nbien\n", "U: C: *\n\nbien\n"}) {
        EXPECT_TRUE(comoSeEspera(e, bien)) << bien;
    }
    for (const char* mal : {"U: C: ***bien\n", "U: *C: \nbien\n", "U: C: \nbien*\n",
                            "U: C: c\nbien\n", "U: C: **c\nbien\n"}) {
        EXPECT_FALSE(comoSeEspera(e, mal)) << mal;
    }
    Caso sinOculta = caso("u\n", "U: \n");
    EXPECT_FALSE(comoSeEspera(esperado(sinOculta, {}, Sistema::linux), "U: *\n"));
}

// Each tag counts in the languages its table names: C's integers in C and C++, what scanf
// reads in C alone, how the C library writes a NaN in none; a tag not named, in C alone.
TEST(Cuenta, CadaEtiquetaEnSusLenguajes) {
    Tabla t;
    t.etiquetas = {{"enteros", "e"}, {"scanf", "s"}, {"nan", "n"}, {"suelta", "x"}};
    t.lenguajes = {
        {"enteros", {Lenguaje::c, Lenguaje::cpp}}, {"scanf", {Lenguaje::c}}, {"nan", {}}};
    const struct {
        std::vector<std::string> etiquetas;
        Peso c, cpp, otro;
    } filas[] = {
        {{"enteros"}, Peso::contado, Peso::contado, Peso::deC},
        {{"scanf"}, Peso::contado, Peso::deC, Peso::deC},
        {{"nan"}, Peso::deC, Peso::deC, Peso::deC},
        {{"suelta"}, Peso::contado, Peso::deC, Peso::deC},
        {{"enteros", "scanf"}, Peso::contado, Peso::deC, Peso::deC},
        {{}, Peso::contado, Peso::contado, Peso::contado},
    };
    for (const auto& f : filas) {
        Caso c = caso("", "a\n");
        c.etiquetas = f.etiquetas;
        EXPECT_EQ(peso(c, t, Lenguaje::c, false), f.c);
        EXPECT_EQ(peso(c, t, Lenguaje::cpp, false), f.cpp);
        EXPECT_EQ(peso(c, t, Lenguaje::otro, false), f.otro);
        // Our own programs, checked strictly, count every case.
        EXPECT_EQ(peso(c, t, Lenguaje::c, true), Peso::contado);
    }
}

// A pause at the end that asks for a key (system("pause")) is named, whether it comes after the
// output or, from a runtime that holds the output until exit, before it; other text is not.
TEST(Cuenta, LaPausaQuePideUnaTecla) {
    const Esperado e = esperado(caso("", "a\n"), {}, Sistema::windows);
    Juicio j;
    j.faltas = {Falta::salida};
    const std::string pista = "pide una tecla, como hace system(\"pause\")";
    for (const std::string salida :
         {"a\r\nPress any key to continue... ", "Presione una tecla para continuar . . . a\r\n"}) {
        EXPECT_NE(detalles(e, corrida(salida, {}), j).find(pista), std::string::npos) << salida;
    }
    EXPECT_EQ(detalles(e, corrida("a\r\nb\r\n", {}), j).find(pista), std::string::npos);
}

// The hints fit 80 columns cut at blanks, never in a word; a tagged case's input, shaped for
// its tag, gets no advice about the end of input.
TEST(Cuenta, LasPistasSeCortanEntrePalabras) {
    Esperado e = esperado(caso("1\n", "a\n> b\n"), {}, Sistema::linux);
    e.finesDePregunta = {"> "};
    Juicio j;
    j.faltas = {Falta::pregunta, Falta::masEntrada};
    j.sinPregunta = 0;
    const std::string texto = detalles(e, corrida("a\n> b\n", {0, 7}), j);
    std::size_t lineas = 0;
    for (std::size_t i = 0; i < texto.size(); ++lineas) {
        const auto fin = texto.find('\n', i);
        const std::string linea = texto.substr(i, fin - i);
        const auto letras =
            std::count_if(linea.begin(), linea.end(), [](char c) { return (c & 0xC0) != 0x80; });
        EXPECT_LE(letras, 80) << linea;
        EXPECT_FALSE(linea.starts_with(std::string(kSeguida))) << linea;
        i = fin + 1;
    }
    EXPECT_GT(lineas, 8U);
    for (const std::string palabras :
         {"en Python, input() o sys.stdin.readline()", "y << flush (o << endl) al final de la",
          "sin esperar a EOF"}) {
        EXPECT_NE(desplegadas(texto).find(palabras), std::string::npos) << palabras;
    }
    e.etiquetas = {"scanf_varias_en_una_linea"};
    EXPECT_EQ(detalles(e, corrida("a\n> b\n", {0, 7}), j).find("EOF"), std::string::npos);
}

// An output that is the expected one but for how it is written says what wrote it so, and only
// then: each row a received output, and what its details must say (nothing for "").
TEST(Cuenta, LaCodificacionYLaComaSeNombran) {
    struct Fila {
        const char* recibida;
        const char* dice;
    };
    const Fila filas[] = {
        {"un n\xFAmero: 3.50\n", "solo difiere la codificación: el programa escribe en Latin-1"},
        {"un nomero: 3.50\n", ""},
        {"un n\xFAmero: 3.5\n", ""},
        {"un número: 3,50\n", "solo difiere la coma decimal: escribe «3,50» donde va «3.50»"},
        {"un número: 3,50 y más\n", ""},
        {"un número, 3.50\n", ""},
    };
    const Esperado e = esperado(caso("", "un número: 3.50\n"), {}, Sistema::linux);
    Juicio j;
    j.faltas = {Falta::salida};
    for (const auto& f : filas) {
        const std::string texto = desplegadas(detalles(e, corrida(f.recibida, {}), j));
        EXPECT_EQ(texto.find("solo difiere") != std::string::npos, *f.dice != '\0') << f.recibida;
        EXPECT_NE(texto.find(f.dice), std::string::npos) << f.recibida;
    }
}

std::string bytesDe(const char* archivo) {
    std::ifstream f(archivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// An executable is C++ when it carries the C++ runtime: this test, which links libstdc++, is;
// a system tool in C is not; what is not an executable, or an ELF file cut short, is not either
// and is read within its bounds.
TEST(Lenguaje, ElEjecutableDiceSiEsCxx) {
    EXPECT_TRUE(usaCxx(bytesDe("/proc/self/exe")));
    const std::string c = bytesDe("/bin/true");
    ASSERT_FALSE(c.empty());
    EXPECT_FALSE(usaCxx(c));
    EXPECT_FALSE(usaCxx(""));
    EXPECT_FALSE(usaCxx("#!/bin/sh\necho hola\n"));
    for (const std::size_t n : {4UL, 5UL, 6UL, 16UL, 64UL, 100UL, 1000UL}) {
        EXPECT_FALSE(usaCxx(c.substr(0, n))) << n;
    }
    // The names of a DLL a MinGW build imports, in any case.
    EXPECT_TRUE(usaCxx(std::string("MZ\x90\0", 4) + "LIBSTDC++-6.DLL"));
    Lenguaje l = Lenguaje::c;
    EXPECT_TRUE(leerLenguaje("c++", l));
    EXPECT_EQ(l, Lenguaje::cpp);
    EXPECT_FALSE(leerLenguaje("C", l));
    EXPECT_EQ(lenguajeDe("python3"), Lenguaje::otro);
}

// A PE file as small as the loader reads: one section holding an import table that names
// `printf` and `funcion` from one DLL, and a third function imported by number.
std::string peQueImporta(std::string_view funcion) {
    std::string pe(0x400, '\0');
    const auto poner = [&pe](std::size_t en, std::uint64_t valor, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            pe[en + i] = static_cast<char>((valor >> (8 * i)) & 0xFF);
        }
    };
    pe[0] = 'M';
    pe[1] = 'Z';
    poner(0x3C, 0x40, 4);
    pe.replace(0x40, 4, std::string("PE\0\0", 4));
    poner(0x44, 0x8664, 2);  // x86-64
    poner(0x46, 1, 2);       // one section
    poner(0x54, 0xF0, 2);    // the optional header's size
    poner(0x58, 0x20B, 2);   // PE32+
    poner(0x58 + 108, 16, 4);
    poner(0x58 + 120, 0x1000, 4);  // the import table's address
    const std::size_t seccion = 0x58 + 0xF0;
    poner(seccion + 8, 0x200, 4);
    poner(seccion + 12, 0x1000, 4);
    poner(seccion + 16, 0x200, 4);
    poner(seccion + 20, 0x200, 4);
    poner(0x200, 0x1040, 4);  // the names' thunks
    poner(0x20C, 0x1080, 4);  // the DLL's name
    poner(0x210, 0x1040, 4);
    poner(0x240, 0x1100, 8);
    poner(0x248, 0x1110, 8);
    poner(0x250, 0x8000000000000005ULL, 8);
    pe.replace(0x280, 10, "msvcrt.dll");
    pe.replace(0x302, 6, "printf");
    pe.replace(0x312, funcion.size(), funcion);
    return pe;
}

// What reads the keyboard itself is told by the functions it imports by name; a file that is
// not a PE file, or one cut short anywhere, is read within its bounds.
TEST(Imagen, LoQueLeeElTecladoSeVeEnSusImportaciones) {
    const std::string pe = peQueImporta("_getch");
    EXPECT_EQ(importaciones(pe), (std::vector<std::string>{"printf", "_getch"}));
    EXPECT_EQ(dllsImportadas(pe), (std::vector<std::string>{"msvcrt.dll"}));
    for (const char* lee : {"_getch", "getch", "_kbhit", "_getwch", "ReadConsoleInputW"}) {
        EXPECT_TRUE(leeElTeclado(peQueImporta(lee))) << lee;
    }
    for (const char* no : {"_getchar", "getchar", "ReadConsoleW", "fgets", "_getc"}) {
        EXPECT_FALSE(leeElTeclado(peQueImporta(no))) << no;
    }
    for (std::size_t n = 0; n < 0x318; n += 7) {  // up to where the name is whole
        EXPECT_FALSE(leeElTeclado(pe.substr(0, n))) << n;
        EXPECT_LE(dllsImportadas(pe.substr(0, n)).size(), 1U) << n;
    }
    EXPECT_FALSE(leeElTeclado(bytesDe("/proc/self/exe")));
    EXPECT_FALSE(ejecutableLeeElTeclado("/no/existe"));
}

// The same count of cases for every program: what ends badly in a choice is told apart, and a
// case of C does not count for another language.
TEST(Cuenta, ElMismoTotalParaTodos) {
    Tabla t;
    t.etiquetas = {{"enteros", "los enteros de C"}};
    Caso normal = caso("", "a\n");
    Caso eleccion = caso("", "b\n");
    eleccion.eleccion = "el valor";
    Caso deC = caso("", "c\n");
    deC.etiquetas = {"enteros"};
    EXPECT_EQ(peso(deC, t, Lenguaje::otro, false), Peso::deC);
    EXPECT_EQ(peso(deC, t, Lenguaje::c, false), Peso::contado);
    EXPECT_EQ(peso(eleccion, t, Lenguaje::c, true), Peso::contado);
    // --sin sets a tag's cases apart, even where every case counts.
    EXPECT_EQ(peso(deC, t, Lenguaje::c, true, {"enteros"}), Peso::apartado);
    EXPECT_EQ(peso(normal, t, Lenguaje::c, false, {"enteros"}), Peso::contado);
    t.casos = {normal, eleccion, deC};
    EXPECT_EQ(cuentanPara(t, Lenguaje::c, false, {}, Sistema::linux), 2U);
    EXPECT_EQ(cuentanPara(t, Lenguaje::otro, false, {}, Sistema::linux), 1U);
    EXPECT_EQ(cuentanPara(t, Lenguaje::c, false, {"enteros"}, Sistema::linux), 1U);

    Recuento n;
    const Resultado bien = corrida("a\n", {});
    Resultado roto = corrida("", {});
    roto.fin = Resultado::Fin::senal;
    roto.codigo = 11;
    const Juicio paso;
    Juicio falla;
    falla.faltas = {Falta::salida, Falta::senal};
    (void)anotar(normal, t, Peso::contado, paso, bien, milliseconds{1000}, false, n);
    EXPECT_EQ(anotar(eleccion, t, Peso::eleccion, falla, roto, milliseconds{1000}, true, n).linea(),
              "[MAL] uno: terminó por la señal (11): un acceso a memoria que no es del programa "
              "(lo que escriba aquí lo eliges tú, el valor, pero no puede terminar así)");
    // A case of C is set apart whether it differs or crashes: it counts in no way.
    EXPECT_EQ(
        anotar(deC, t, Peso::deC, falla, bien, milliseconds{1000}, false, n).linea().substr(0, 10),
        "[de C] uno");
    EXPECT_EQ(anotar(deC, t, Peso::deC, falla, roto, milliseconds{1000}, false, n).linea(),
              "[de C] uno: la salida es distinta; terminó por la señal (11): un acceso a memoria "
              "que no es del programa; prueba los enteros de C; no cuenta");
    EXPECT_FALSE(cuentaSuFin(Peso::deC));
    EXPECT_TRUE(cuentaSuFin(Peso::eleccion));
    EXPECT_EQ(n.fallos(), 1U);
    // One the checker set apart (--sin) may not crash all the same.
    Recuento m;
    EXPECT_EQ(anotar(deC, t, Peso::apartado, falla, roto, milliseconds{1000}, true, m).linea(),
              "[MAL] uno: terminó por la señal (11): un acceso a memoria que no es del programa "
              "(prueba los enteros de C y su salida no cuenta, pero no puede terminar así)");
    EXPECT_EQ(m.fallos(), 1U);
    EXPECT_TRUE(resumen(m, Sistema::linux).starts_with("MAL: 1 caso apartado terminó mal; "));
    // The last line begins with the failure, for a learner who reads only its start.
    EXPECT_EQ(resumen(n, Sistema::linux),
              "MAL: 1 elección terminó mal; 1 de 1 caso igual; 1 depende de una elección y no "
              "cuenta; 2 prueban algo propio de C y no cuentan");
    (void)anotar(normal, t, Peso::contado, falla, roto, milliseconds{1000}, true, n);
    EXPECT_TRUE(resumen(n, Sistema::linux)
                    .starts_with("MAL: 1 caso falla y 1 elección terminó mal; 1 de 2"));
    // A counted case with a tag that fails says what it tests and how to set it apart.
    EXPECT_EQ(anotar(deC, t, Peso::contado, falla, roto, milliseconds{1000}, true, n).linea(),
              "[MAL] uno: la salida es distinta; terminó por la señal (11): un acceso a memoria "
              "que no es del programa; este caso prueba los enteros de C (--sin enteros lo "
              "aparta)");
}

// Every line of a report fits in 80 columns: a long case line is cut at blanks, a diff of a
// long line is folded.
TEST(Informe, CadaLineaEnOchentaColumnas) {
    const std::string largo(200, 'x');
    const std::string plegada = plegado("    -" + largo + "\n    +é\n");
    std::size_t letras = 0, lineas = 0;
    for (const char c : plegada) {
        if (c == '\n') {
            EXPECT_LE(letras, kColumnas);
            letras = 0;
            ++lineas;
        } else if ((c & 0xC0) != 0x80) {
            ++letras;
        }
    }
    EXPECT_EQ(lineas, 4U);
    EXPECT_TRUE(plegada.ends_with("\n    +é\n"));
    EXPECT_EQ(plegado("corto\n"), "corto\n");
}

TEST(Opciones, LaTablaLeeYDiceLoQueFalta) {
    const auto leer = [](std::vector<std::string> a) {
        a.insert(a.begin(), "comprobar");
        return leerOpciones(a);
    };
    const auto o = leer({"--tiempo", "2,5", "--lenguaje", "otro", "multiplo", "./a.out", "x"});
    ASSERT_TRUE(std::holds_alternative<Opciones>(o));
    EXPECT_EQ(std::get<Opciones>(o).tiempo, milliseconds{2500});
    EXPECT_EQ(std::get<Opciones>(o).enLenguaje, Lenguaje::otro);
    const auto cxx = leer({"--lenguaje", "c++", "multiplo", "./a.out"});
    ASSERT_TRUE(std::holds_alternative<Opciones>(cxx));
    EXPECT_EQ(std::get<Opciones>(cxx).enLenguaje, Lenguaje::cpp);
    EXPECT_EQ(std::get<Opciones>(o).orden, (std::vector<std::string>{"./a.out", "x"}));
    const std::vector<std::pair<std::vector<std::string>, std::string>> errores = {
        {{"multiplo"},
         "falta el ejecutable que probar como «multiplo», por ejemplo: comprobar "
         "multiplo ./a.out"},
        {{"--ayuda", "extra"}, "--ayuda va sola"},
        {{"--tiempo", "0"}, "--tiempo pide los segundos de cada caso, de 0,001 a 86400"},
        {{"--tiempo"}, "--tiempo pide un valor"},
        {{"--usuario", "u", "login", "x"}, "--usuario y --clave van juntas"},
        {{"--nada"}, "no conozco la opción «--nada»"},
        {{"--lenguaje", "java", "multiplo", "x"}, "--lenguaje pide «c», «c++» u «otro»"},
    };
    for (const auto& [args, problema] : errores) {
        const auto r = leer(args);
        ASSERT_TRUE(std::holds_alternative<std::string>(r)) << problema;
        EXPECT_EQ(std::get<std::string>(r), problema);
    }
    EXPECT_TRUE(std::holds_alternative<Opciones>(leer({"--casos", "d", "--lista"})));
}

// What a case failed only in form, or late, is worth: a part from 0 to 1, typed either way,
// for a class only; the defaults when not given, and said in the help.
TEST(Opciones, LoQueValeCadaDiferencia) {
    const auto leer = [](std::vector<std::string> a) {
        a.insert(a.begin(), "comprobar");
        return leerOpciones(a);
    };
    struct Fila {
        std::vector<std::string> args;
        Creditos creditos;
    };
    const Fila filas[] = {
        {{"--clase", "c"}, {0.75, 0.5}},
        {{"--forma", "0", "--tarde", "0", "--clase", "c"}, {0, 0}},
        {{"--forma", "0,5", "--tarde", "1", "--clase", "c"}, {0.5, 1}},
        {{"--tarde", "0.25", "--clase", "c"}, {0.75, 0.25}},
    };
    for (const auto& f : filas) {
        const auto o = leer(f.args);
        ASSERT_TRUE(std::holds_alternative<Opciones>(o)) << f.args[0];
        EXPECT_EQ(std::get<Opciones>(o).creditos, f.creditos) << f.args[0];
    }
    for (const std::string malo : {"1,5", "-0,1", "x", "", "nan", "0,5x"}) {
        const auto r = leer({"--forma", malo, "--clase", "c"});
        ASSERT_TRUE(std::holds_alternative<std::string>(r)) << malo;
        EXPECT_EQ(std::get<std::string>(r),
                  "--forma pide lo que vale el caso, de 0 a 1 (como 0,5)");
    }
    const auto sola = leer({"--tarde", "0", "multiplo", "./a.out"});
    ASSERT_TRUE(std::holds_alternative<std::string>(sola));
    EXPECT_NE(std::get<std::string>(sola).find("--tarde y --pesos van con --clase"),
              std::string::npos);
    const std::string texto = desplegadas(ayuda());
    EXPECT_NE(texto.find("--forma F con --clase, lo que vale un caso que solo difiere en la forma"),
              std::string::npos);
    EXPECT_NE(texto.find("(si no, 0,75; 0: nada)"), std::string::npos);
    EXPECT_NE(texto.find("(si no, 0,5; 0: nada)"), std::string::npos);
}

TEST(Opciones, LaAyudaCabeEnOchentaColumnas) {
    const std::string texto = ayuda();
    std::size_t letras = 0;
    for (const char c : texto) {
        if (c == '\n') {
            EXPECT_LE(letras, kColumnas);
            letras = 0;
        } else if ((c & 0xC0) != 0x80) {
            ++letras;
        }
    }
    EXPECT_NE(texto.find("  --lenguaje c|c++|otro"), std::string::npos);
}

}  // namespace
}  // namespace comprobar
