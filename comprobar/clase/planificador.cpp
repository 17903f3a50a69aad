#include "clase/planificador.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "casos/carpeta.h"
#include "casos/casos.h"
#include "clase/clase.h"
#include "clase/copias.h"
#include "clase/corredor.h"
#include "clase/entregas.h"
#include "clase/herramientas.h"
#include "clase/hoja.h"
#include "clase/memoria.h"
#include "clase/pantalla.h"
#include "clase/pasos.h"
#include "clase/plan.h"
#include "clase/relevo.h"
#include "consola.h"
#include "sistema.h"
#include "sistema/encargo.h"
#include "sistema/encierro.h"
#include "sistema/rutas.h"
#include "sistema/senales.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// A class's run: prepared from its folder, the tables and the options, then the loop that
// takes every task through its steps.
class Planificador {
public:
    Planificador(const Opciones& o, std::filesystem::path casos)
        : o_(o), casos_(std::move(casos)) {}

    int comprobar();

private:
    bool preparar(std::string& problema);
    bool ponerPesos(const std::vector<Tabla>& tablas, std::string& problema);
    bool encerrable(std::string& problema);
    bool correrTodos(std::string& problema);
    bool lanzar(std::size_t tarea, std::optional<std::size_t> pieza, Corredor& corredor,
                std::string& problema);
    bool acabar(std::size_t tarea, std::size_t pieza, int estado, Corredor& corredor, bool& hecha,
                std::string& problema);
    void buscarCopias();
    Medios medios() const { return {plan_, o_, h_, encierro_, casos_, nuestra_}; }

    const Opciones& o_;
    std::filesystem::path casos_;
    std::filesystem::path carpetaClase_, nuestra_;
    Encierro encierro_;
    Ajenas ajenas_;  // the class's folders that are no student's: links, and our pages
    Plan plan_;
    Herramientas h_;
    Memoria memoria_;
    std::vector<EnMarcha> enMarcha_;  // per task
    // Per encargo started: its task, and the piece of its check (0 for its compiler).
    std::vector<std::pair<std::size_t, std::size_t>> quienes_;
    std::optional<Hoja> hoja_;  // --hoja's worksheet, read before anything runs
};

bool Planificador::preparar(std::string& problema) {
    std::error_code e;
    // Every wall is built from real paths: one reached through a link would hide the link only.
    carpetaClase_ = ruta(canonica(enUtf8(std::filesystem::absolute(ruta(*o_.clase), e))));
    casos_ = ruta(canonica(enUtf8(casos_)));
    const auto estudiantes = estudiantesDe(carpetaClase_, ajenas_, problema);
    if (estudiantes.empty()) {
        return false;
    }
    std::vector<std::string> problemas;
    const auto tablas = leerTablas(casos_, problemas);
    if (tablas.empty()) {
        problema = problemas.empty() ? "no hay archivos de casos en " + visible(enUtf8(casos_))
                                     : problemas.front();
        return false;
    }
    auto plan = planear(estudiantes, tablas, o_, enUtf8(carpetaClase_), problema);
    if (!plan) {
        return false;
    }
    plan_ = std::move(*plan);
    enMarcha_.resize(plan_.tareas.size());
    if (!buscarHerramientas(plan_.necesarias, o_, h_, problema)) {
        return false;
    }
    plan_.clase.carpeta = *o_.clase;
    plan_.clase.sobre = o_.sobre;
    plan_.clase.creditos = o_.creditos;
    if ((o_.pesos && !ponerPesos(tablas, problema)) || !encerrable(problema)) {
        return false;
    }
    const auto nuestra = carpetaNueva(problema);
    if (!nuestra) {
        return false;
    }
    nuestra_ = ruta(canonica(enUtf8(*nuestra)));
    if (plan_.necesarias.python) {
        resolverPython(h_, nuestra_);
    }
    return true;
}

// The sources handed in, compared program by program.
void Planificador::buscarCopias() {
    std::vector<Fuente> fuentes(plan_.tareas.size());
    std::transform(plan_.tareas.begin(), plan_.tareas.end(), fuentes.begin(), [](const Tarea& t) {
        return Fuente{t.alumno, t.programa, t.tipo, t.entregado};
    });
    const auto carpeta = nuestra_ / ruta("copias");
    std::error_code e;
    std::filesystem::create_directory(carpeta, e);
    buscarParecidos(fuentes, carpeta, encierro_.programa, plan_.clase);
}

// The weights of --pesos, typed or in the file it names.
bool Planificador::ponerPesos(const std::vector<Tabla>& tablas, std::string& problema) {
    std::string texto = *o_.pesos;
    std::error_code e;
    if (std::filesystem::is_regular_file(ruta(*o_.pesos), e) &&
        cimientos::leerArchivo(*o_.pesos, std::size_t{1} << 20, texto) !=
            cimientos::Lectura::bien) {
        problema = "no se pudo leer «" + visible(*o_.pesos) + "»";
        return false;
    }
    std::vector<std::string> conocidos(tablas.size());
    std::transform(tablas.begin(), tablas.end(), conocidos.begin(),
                   [](const Tabla& t) { return t.programa; });
    auto pesos = leerPesos(texto, plan_.clase.programas, conocidos, problema);
    if (pesos) {
        plan_.clase.pesos = std::move(*pesos);
    }
    return pesos.has_value();
}

// Strangers' programs are graded only shut in, or when the teacher says in so many words that
// they may run with the teacher's rights.
bool Planificador::encerrable(std::string& problema) {
    encierro_ = encierroPosible(h_.comprobar);
    if (encierro_.programa.empty() && !o_.sinAislamiento) {
        problema = "no se comprueba la clase: " + encierro_.porQue + "; " + encierro_.remedio +
                   ". Sin aislamiento, un programa puede escribir su propia nota, cambiar lo de "
                   "otro alumno o leer tus archivos.";
        return false;
    }
    return true;
}

// Starts what the task `tarea` needs next, or its piece `pieza`, under way in `corredor`.
bool Planificador::lanzar(std::size_t tarea, std::optional<std::size_t> pieza, Corredor& corredor,
                          std::string& problema) {
    std::chrono::steady_clock::time_point plazo;
    const Tarea& t = plan_.tareas[tarea];
    const auto e = pieza ? empezarPieza(medios(), t, enMarcha_[tarea], *pieza, plazo, problema)
                         : empezar(medios(), t, enMarcha_[tarea], plazo, problema);
    if (!e) {
        return false;
    }
    corredor.anadir(*e, quienes_.size(), plazo);
    quienes_.emplace_back(tarea, pieza.value_or(0));
    return true;
}

// The piece `pieza` of `tarea` (or its compiler) ended with `estado`: `hecha` once the task
// is done and kept; false when what comes next could not start.
bool Planificador::acabar(std::size_t tarea, std::size_t pieza, int estado, Corredor& corredor,
                          bool& hecha, std::string& problema) {
    hecha = false;
    const Tarea& t = plan_.tareas[tarea];
    EnMarcha& en = enMarcha_[tarea];
    Entrega& e = plan_.clase.alumnos[t.alumno].entregas[t.programa];
    if (en.compilando) {
        // Compiled: its check goes next, ahead of what has not started.
        if (compilado(medios(), en, estado, e)) {
            return lanzar(tarea, std::nullopt, corredor, problema);
        }
    } else {
        if (!acabada(en, pieza, estado)) {
            return true;
        }
        comprobado(medios(), t, en, e);
    }
    guardar(medios(), plan_.clase, tarea, memoria_);
    hecha = true;
    return true;
}

// Every task done, o_.hilos at a time (one per core unless told), a compiled source's check
// ahead of what has not started, and, once all have started, the idle workers taking the cases
// the slowest have left; false, and `problema` said, when one could not start, with every
// encargo under way stopped.
bool Planificador::correrTodos(std::string& problema) {
    const std::size_t hilos = o_.hilos > 0 ? o_.hilos : nucleos();
    const auto& porHacer = memoria_.porHacer;
    Corredor corredor;
    Progreso progreso(porHacer.size());
    std::size_t siguiente = 0, hechos = 0;
    progreso.decir(0, false);
    while (hechos < porHacer.size()) {
        bool bien = true;
        while (bien && corredor.cuantos() < hilos && siguiente < porHacer.size()) {
            bien = lanzar(porHacer[siguiente++], std::nullopt, corredor, problema);
        }
        const bool libres = corredor.cuantos() < hilos && siguiente == porHacer.size();
        const auto lanzarPieza = [&](std::size_t tarea, std::size_t pieza) {
            return lanzar(tarea, pieza, corredor, problema);
        };
        if (!bien ||
            (libres && !relevarLibres(enMarcha_, hilos - corredor.cuantos(), lanzarPieza))) {
            corredor.pararTodos();
            return false;
        }
        // A second at most, so that the time the progress line says goes on; less while idle
        // workers wait for a slow check to share its cases.
        const auto fin = corredor.aguardar(libres ? std::chrono::milliseconds(100)
                                                  : std::chrono::milliseconds(1000));
        if (interrumpido()) {
            // Every comprobar started stops its run and removes its folder.
            corredor.pararTodos();
            borrar(nuestra_);
            progreso.decir(hechos, true);
            terminarSiInterrumpido();
        }
        if (!fin) {
            progreso.decir(hechos, false);
            continue;
        }
        const auto [tarea, pieza] = quienes_[fin->first];
        bool hecha = false;
        if (!acabar(tarea, pieza, fin->second, corredor, hecha, problema)) {
            corredor.pararTodos();
            return false;
        }
        if (hecha) {
            progreso.decir(++hechos, false);
        }
    }
    progreso.decir(hechos, true);
    return true;
}

int Planificador::comprobar() {
    std::string problema;
    if (!preparar(problema) ||
        !tomarGuardados(medios(), carpetaClase_, plan_.clase, memoria_, problema) ||
        !tomarHoja(o_, plan_.clase, hoja_, problema)) {
        if (!nuestra_.empty()) {
            borrar(nuestra_);
        }
        return usoIncorrecto(problema);
    }
    Clase& clase = plan_.clase;
    clase.cabecera = cabeceraDeClase(o_, clase, encierro_, ajenas_, memoria_, plan_.tareas.size());
    if (encierro_.programa.empty()) {
        clase.sinAislamiento =
            "SIN AISLAMIENTO (--sin-aislamiento): los programas de los "
            "alumnos corrieron con los permisos del profesor; " +
            encierro_.porQue;
    }
    consola::escribir("%s", clase.cabecera);
    consola::vaciarSalida();
    const bool hecho = correrTodos(problema);
    const bool guardado = hecho && escribirUltimos(memoria_.carpeta, memoria_.ultimos);
    if (hecho) {
        buscarCopias();
    }
    borrar(nuestra_);
    if (!hecho) {
        return usoIncorrecto(problema);
    }
    terminarSiInterrumpido();
    // Said, or a teacher who cannot write in the class folder pays every run whole unawares.
    if (!guardado) {
        consola::escribirError("comprobar: no se pudieron guardar los resultados en «" +
                               visible(enUtf8(memoria_.carpeta)) +
                               "»: la próxima vez se comprobará todo de nuevo\n");
    }
    decirClase(clase);
    if (!escribirArchivos(o_, clase, hoja_, problema)) {
        consola::escribirError("comprobar: " + problema + "\n");
        return consola::terminar(kEstadoDeUso);
    }
    return consola::terminar(0);
}

}  // namespace

int comprobarClase(const Opciones& o, const std::filesystem::path& casos) {
    std::error_code e;
    return Planificador(o, std::filesystem::absolute(casos, e)).comprobar();
}

}  // namespace comprobar
