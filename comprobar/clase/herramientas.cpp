#include "clase/herramientas.h"

#include <chrono>
#include <vector>

#include "sistema.h"
#include "sistema/encargo.h"
#include "sistema/encierro.h"
#include "sistema/maquina.h"
#include "sistema/orden.h"
#include "sistema/rutas.h"
#include "sistema/ubicar.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// Finds the tool `orden` names (its first word) into `donde`, when `hace` says it is needed;
// false, and `problema` said, when it is not there.
bool herramienta(bool hace, const std::string& orden, std::string_view opcion, std::string& donde,
                 std::string& problema) {
    if (!hace) {
        return true;
    }
    const auto p = palabras(orden);
    const auto hallado = p.empty() ? std::nullopt : ubicar(p[0], problema);
    if (!hallado) {
        problema = "no se encuentra «" + visible(orden) +
                   "», que hace falta para las entregas; di cuál con " + std::string(opcion);
        return false;
    }
    donde = canonica(*hallado);
    return true;
}

}  // namespace

bool buscarHerramientas(const Necesarias& n, const Opciones& o, Herramientas& h,
                        std::string& problema) {
    const auto propio = cimientos::carpetaDelPrograma();
    h.comprobar = canonica(
        enUtf8(ruta(propio.value_or("")) / ruta("comprobar" + std::string(kExtensionEjecutable))));
    return herramienta(n.c, o.cc, "--cc", h.cc, problema) &&
           herramienta(n.cxx, o.cxx, "--c++", h.cxx, problema) &&
           herramienta(n.python, o.python, "--python", h.python, problema);
}

// The interpreter itself rather than what PATH names (a shell's shim starts in ten times the
// time): asked once, and run for every case.
void resolverPython(Herramientas& h, const std::filesystem::path& nuestra) {
    std::string problema;
    const auto salida = nuestra / ruta("python.txt");
    const auto e =
        encargar({{h.python, "-c", "import sys; sys.stdout.write(sys.executable)"}, nuestra, {}},
                 salida, nuestra / ruta("python_error.txt"), problema);
    if (!e) {
        return;
    }
    const std::vector<Encargo> uno{*e};
    const auto fin = aguardarEncargo(uno, std::chrono::seconds(10));
    if (!fin) {
        pararEncargos(uno);
        return;
    }
    std::string dicho;
    (void)cimientos::leerArchivo(enUtf8(salida), kSalidaGuardada, dicho);
    std::error_code error;
    if (fin->second == 0 && !dicho.empty() &&
        std::filesystem::is_regular_file(ruta(dicho), error)) {
        h.python = canonica(dicho);  // a wall is built from real paths
    }
}

}  // namespace comprobar
