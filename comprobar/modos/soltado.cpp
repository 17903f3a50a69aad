// comprobar opened without a terminal, as a learner who builds with an IDE opens it on
// Windows: a program dropped on it is checked against the exercise its name says; opened
// alone, it says how to use it. A window opened for it alone waits for Enter before closing.
#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <string>
#include <variant>

#include "casos/casos.h"
#include "consola.h"
#include "modos/modos.h"
#include "opciones/opciones.h"
#include "sistema/maquina.h"
#include "sistema/rutas.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// Written when comprobar's own name is the only argument. The three file names it gives for
// multiplo are ones ejercicioDelArchivo turns into "multiplo", so the text and that function have
// to change together.
constexpr std::string_view kComoSeUsa =
    "comprobar prueba tu versión de un ejercicio con los casos que prueban la nuestra.\n"
    "Suelta tu programa sobre comprobar.exe: comprueba el ejercicio que dice su nombre\n"
    "(multiplo.exe, Multiplo.exe o «multiplo (2).exe» son de multiplo). En un terminal:\n"
    "\n"
    "    comprobar multiplo multiplo.exe\n"
    "\n"
    "«comprobar --lista» dice de qué ejercicios hay casos, y «comprobar --ayuda», todas\n"
    "las opciones.\n";

// The copies Windows makes of a file: "x - copia.exe", "x (2).exe", "x - copia (2).exe".
std::string sinCopia(std::string nombre) {
    // Takes one suffix off the end per turn until none is left: "x - copia (2)" loses "(2)" and
    // the blank before it, and the next turn finds " - copia" and leaves "x".
    while (true) {
        const auto n = nombre.size();
        if (n > 0 && nombre.back() == ')') {
            const auto abre = nombre.rfind('(');
            // At least one digit must stand between the parentheses: "x ()" has abre 2 and n 4, so
            // 2 + 2 < 4 fails and the name stays whole.
            const bool numero =
                abre != std::string::npos && abre + 2 < n &&
                std::all_of(nombre.begin() + static_cast<long>(abre) + 1, nombre.end() - 1,
                            [](char c) { return c >= '0' && c <= '9'; });
            if (!numero) {
                return nombre;
            }
            nombre.erase(abre);
        } else if (nombre.ends_with(" - copia") || nombre.ends_with(" - copy")) {
            nombre.erase(nombre.rfind(" - "));
        } else {
            return nombre;
        }
        // Without this the blank left before "(2)" would hide a " - copia" from ends_with, and
        // "multiplo " would match no table.
        while (!nombre.empty() && nombre.back() == ' ') {
            nombre.pop_back();
        }
    }
}

// Until Enter, or the end of the console's input.
void esperarIntro() {
    escribir("\nPulsa Intro para cerrar.");
    consola::vaciarSalida();
    std::array<char, 64> linea{};
    std::optional<std::size_t> n;
    // A piece without a newline, such as the start of a line longer than the array, keeps it
    // reading. *n == 0 is asked first because linea[*n - 1] needs at least one byte.
    while ((n = consola::leerLinea(linea)) && (*n == 0 || linea[*n - 1] != '\n')) {
    }
}

// A program whose name says no exercise: which names do.
int sinEjercicio(const std::string& ruta, const std::string& programa) {
    const auto barra = ruta.find_last_of("/\\");
    const std::string archivo = ruta.substr(barra == std::string::npos ? 0 : barra + 1);
    std::vector<std::string> problemas;
    std::string nombres;
    for (const auto& t : leerTablas(carpetaDeCasos(std::nullopt), problemas)) {
        nombres += (nombres.empty() ? "" : ", ") + visible(t.programa);
    }
    return usoIncorrecto("«" + visible(archivo) + "» no se llama como un ejercicio («" +
                         visible(programa) + "» no lo es): llámalo como el suyo, " +
                         "multiplo.exe por ejemplo, y suéltalo otra vez; los ejercicios son " +
                         nombres);
}

}  // namespace

std::string ejercicioDelArchivo(std::string_view ruta) {
    const auto barra = ruta.find_last_of("/\\");
    std::string nombre(ruta.substr(barra == std::string_view::npos ? 0 : barra + 1));
    // punto > 0 keeps a name that is nothing but an extension, such as ".exe", from becoming
    // empty.
    if (const auto punto = nombre.rfind('.'); punto != std::string::npos && punto > 0) {
        nombre.erase(punto);
    }
    // Goes before sinCopia, which knows the copy suffixes in lower case: "Multiplo - Copy" has to
    // reach it as "multiplo - copy". Bytes outside A to Z, such as those of an accented letter,
    // stay as they are.
    std::transform(nombre.begin(), nombre.end(), nombre.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return sinCopia(std::move(nombre));
}

std::optional<int> comoSoltado(const std::vector<std::string>& args) {
    const auto esEjecutable = [](const std::string& a) {
        std::string fin = a.substr(a.size() - std::min(a.size(), kExtensionEjecutable.size()));
        std::transform(fin.begin(), fin.end(), fin.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return a.size() > fin.size() && fin == kExtensionEjecutable && !a.starts_with("-");
    };
    // nullopt means the arguments are not a drop, and nothing has been written yet. An empty
    // kExtensionEjecutable turns the whole mode off.
    if (kExtensionEjecutable.empty() || args.empty() || args.size() > 2 ||
        (args.size() == 2 && !esEjecutable(args[1]))) {
        return std::nullopt;
    }
    int estado = kEstadoDeUso;
    if (args.size() == 1) {
        escribir(kComoSeUsa);
    } else {
        const std::string programa = ejercicioDelArchivo(args[1]);
        std::error_code e;
        const auto tabla = carpetaDeCasos(std::nullopt) / ruta(programa + ".json");
        const auto opciones = leerOpciones({args[0], programa, args[1]});
        // Asked before looking at what leerOpciones made of the name, so a file that matches no
        // exercise gets the list of names and not a complaint about options.
        if (!std::filesystem::is_regular_file(tabla, e)) {
            estado = sinEjercicio(args[1], programa);
        } else if (const auto* o = std::get_if<Opciones>(&opciones)) {
            estado = comprobarPrograma(*o);
        } else {
            estado = usoIncorrecto(*std::get_if<std::string>(&opciones));
        }
    }
    // The state is settled by now: the wait holds the window open after the report and changes
    // nothing in what terminar is given.
    if (soloEnSuConsola()) {
        esperarIntro();
    }
    return consola::terminar(estado);
}

}  // namespace comprobar
