// A class worker's answer as it goes, and one program's cases shared among workers: the lines
// written and read back, a line still being written, what the reader refuses, and answers of
// stretches put back together as the one answer of a worker that ran them all.
#include "clase/partes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "opciones/opciones.h"

namespace comprobar {
namespace {

using std::chrono::milliseconds;

// Case `i`: passed, or failed with details, spending `segundos`; as the worker tells it, with
// its line as one not run.
CasoEnAvance caso(std::size_t i, bool bien, double segundos = 0.1) {
    CasoEnAvance c;
    c.indice = i;
    const std::string nombre = "caso" + std::to_string(i);
    c.caso = CasoDeClase{nombre,
                         bien ? Veredicto::bien : Veredicto::mal,
                         bien ? nombre : nombre + ": la salida es distinta",
                         true,
                         false,
                         segundos,
                         bien ? Diferencia::ninguna : Diferencia::distinta};
    c.linea = (bien ? "[bien] " : "[MAL] ") + c.caso->razon + "\n";
    c.detalles = bien ? "" : "    entrada: " + std::to_string(i) + "\\n\n";
    c.cuenta.contados = 1;
    c.cuenta.bien = bien ? 1 : 0;
    c.casoSinCorrer = CasoDeClase{
        nombre, Veredicto::mal, nombre + ": no se corrió", true, false, 0, Diferencia::distinta};
    c.lineaSinCorrer = "[MAL] " + nombre + ": no se corrió\n";
    c.cuentaSinCorrer.contados = 1;
    return c;
}

CasoEnAvance ajeno(std::size_t i) {
    CasoEnAvance c;
    c.indice = i;
    c.cuenta.ajenos = 1;
    return c;
}

std::string escrito(const Avance& a) {
    std::string r = lineaDeCabecera(a.cabecera);
    for (const auto& c : a.casos) {
        r += lineaDeCaso(c);
    }
    return r + (a.terminado ? lineaDeFin() : "");
}

// What a worker given `t` answers of the cases `todos`.
Avance de(const std::vector<CasoEnAvance>& todos, Tramo t) {
    Avance a{"multiplo: si el primero de dos enteros es múltiplo del segundo\n", {}, true};
    for (const auto& c : todos) {
        if (c.indice >= t.desde && c.indice < t.hasta) {
            a.casos.push_back(c);
        }
    }
    return a;
}

TEST(Avance, IdaYVueltaComoVa) {
    Avance a = de({caso(0, true), ajeno(1), caso(2, false)}, {0, 3});
    a.casos[2].aviso = "No se ve cuándo espera este programa su entrada.\n";
    // Bytes a table's name may hold that are not UTF-8 are replaced, never a reason to throw.
    a.cabecera += "\xff";
    const auto leido = leerAvance(escrito(a), 0, 3);
    ASSERT_TRUE(leido.has_value());
    EXPECT_EQ(leido->casos, a.casos);
    EXPECT_TRUE(leido->terminado);
    // While it runs: a last line half written is not read, and it has not ended.
    const std::string todo = escrito(a);
    const auto aMedias = leerAvance(todo.substr(0, todo.size() - lineaDeFin().size() - 5), 0, 3);
    ASSERT_TRUE(aMedias.has_value());
    EXPECT_EQ(aMedias->casos.size(), 2U);
    EXPECT_FALSE(aMedias->terminado);
}

TEST(Avance, LoQueNoEsUnoSeRechaza) {
    const auto conCuenta = [](const Recuento& r) {
        auto c = caso(0, true);
        c.cuenta = r;
        return c;
    };
    const std::vector<std::pair<std::string, std::string>> malos = {
        {"fuera de su tramo", lineaDeCaso(caso(5, true))},
        {"fuera de orden", lineaDeCaso(caso(2, true)) + lineaDeCaso(caso(1, true))},
        {"repetido", lineaDeCaso(caso(1, true)) + lineaDeCaso(caso(1, true))},
        {"dos de una cuenta", lineaDeCaso(conCuenta({.contados = 2, .bien = 1}))},
        {"bien sin contar", lineaDeCaso(conCuenta({.contados = 0, .bien = 1}))},
        {"ajeno que cuenta", lineaDeCaso([] {
             auto c = ajeno(1);
             c.cuenta.contados = 1;
             return c;
         }())},
        {"tras el fin", lineaDeFin() + lineaDeCaso(caso(1, true))},
        {"no es JSON", "{\n"},
        {"otra versión", "{\"formato\":\"comprobar-avance\",\"version\":2,\"linea_de\":\"fin\"}\n"},
    };
    for (const auto& [que, texto] : malos) {
        EXPECT_FALSE(leerAvance(texto, 1, 4).has_value()) << que << ": " << texto;
    }
}

TEST(Partes, RepartirEnTramosSeguidos) {
    EXPECT_EQ(repartir({3, 10}, 3), (std::vector<Tramo>{{3, 6}, {6, 8}, {8, 10}}));
    EXPECT_EQ(repartir({3, 5}, 4), (std::vector<Tramo>{{3, 4}, {4, 5}}));
    EXPECT_TRUE(repartir({3, 3}, 2).empty());
}

// Several workers, each its stretch (the first ran one more than its own, as one told to stop
// too late does), say what one would have: the same cases, the header once, the first
// failures in full however many each showed, a notice said once, the last line over all.
TEST(Partes, UnidasComoUnaSola) {
    std::vector<CasoEnAvance> todos;
    for (std::size_t i = 0; i < 8; ++i) {
        todos.push_back(i == 4 ? ajeno(i) : caso(i, i % 3 == 0));
    }
    todos[2].aviso = todos[6].aviso = "No se ve cuándo espera este programa su entrada.\n";
    const auto una =
        unir({{de(todos, {0, 8}), {0, 8}}}, 8, milliseconds{5000}, false, Sistema::linux);
    ASSERT_TRUE(una.has_value());
    const auto varias = unir(
        {{de(todos, {5, 8}), {5, 8}}, {de(todos, {0, 3}), {0, 2}}, {de(todos, {2, 5}), {2, 5}}}, 8,
        milliseconds{5000}, false, Sistema::linux);
    ASSERT_TRUE(varias.has_value());
    EXPECT_EQ(varias->informe, una->informe);
    EXPECT_EQ(varias->respuesta, una->respuesta);
    EXPECT_EQ(una->respuesta.casos.size(), 7U);
    const std::string& informe = una->informe;
    EXPECT_EQ(informe.find("multiplo:"), 0U);
    EXPECT_EQ(informe.find("multiplo:", 1), std::string::npos);
    EXPECT_EQ(informe.find("No se ve"), informe.rfind("No se ve"));
    EXPECT_NE(informe.find("entrada: 5"), std::string::npos);
    EXPECT_EQ(informe.find("entrada: 7"), std::string::npos) << "past the first failures";
    EXPECT_NE(informe.find("MAL: 4 casos fallan; 3 de 7 casos iguales; 1 es solo de Windows"),
              std::string::npos)
        << informe;
    // --todo: every failure in full.
    const auto todas =
        unir({{de(todos, {0, 8}), {0, 8}}}, 8, milliseconds{5000}, true, Sistema::linux);
    EXPECT_NE(todas->informe.find("entrada: 7"), std::string::npos);
}

TEST(Partes, SinCubrirLaTablaNoHayRespuesta) {
    const std::vector<CasoEnAvance> todos = {caso(0, true), caso(1, true), caso(2, true)};
    auto sinFin = de(todos, {1, 3});
    sinFin.terminado = false;
    const std::vector<std::vector<std::pair<Avance, Tramo>>> malas = {
        {{de(todos, {0, 1}), {0, 1}}},
        {{de(todos, {0, 2}), {0, 2}}, {de(todos, {1, 3}), {1, 3}}},
        {{de(todos, {0, 1}), {0, 1}}, {sinFin, {1, 3}}},
        {{de(todos, {0, 1}), {0, 1}}, {de(todos, {2, 3}), {1, 3}}},
    };
    for (const auto& partes : malas) {
        EXPECT_FALSE(unir(partes, 3, milliseconds{5000}, false, Sistema::linux).has_value());
    }
}

// The budget is spent case after case over all the workers: what one would not have run is
// told as not run, though another ran it, and its time is charged to no one.
TEST(Partes, ElPresupuestoSeGastaEnOrden) {
    std::vector<CasoEnAvance> todos;
    for (std::size_t i = 0; i < 6; ++i) {
        todos.push_back(caso(i, i == 4, 2.0));
    }
    const auto u = unir({{de(todos, {0, 3}), {0, 3}}, {de(todos, {3, 6}), {3, 6}}}, 6,
                        milliseconds{1000}, false, Sistema::linux);
    ASSERT_TRUE(u.has_value());
    std::vector<std::string> razones(u->respuesta.casos.size());
    std::transform(u->respuesta.casos.begin(), u->respuesta.casos.end(), razones.begin(),
                   [](const CasoDeClase& c) { return c.razon; });
    EXPECT_EQ(razones, (std::vector<std::string>{"caso0: la salida es distinta",
                                                 "caso1: la salida es distinta",
                                                 "caso2: no se corrió", "caso3: no se corrió",
                                                 "caso4: no se corrió", "caso5: no se corrió"}));
    EXPECT_EQ(u->informe.find("entrada: 2"), std::string::npos);
    EXPECT_EQ(gastadoEn(de(todos, {0, 3}), {0, 2}, milliseconds{500}), milliseconds{4500});
}

}  // namespace
}  // namespace comprobar
