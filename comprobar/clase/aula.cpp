#include "clase/aula.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "casos/carpeta.h"
#include "casos/casos.h"
#include "clase/clase.h"
#include "clase/compilar.h"
#include "clase/protocolo.h"
#include "consola.h"
#include "informe/informe.h"
#include "sistema.h"
#include "sistema/encargo.h"
#include "sistema/encierro.h"
#include "sistema/maquina.h"
#include "sistema/orden.h"
#include "sistema/rutas.h"
#include "sistema/senales.h"
#include "sistema/ubicar.h"

namespace comprobar {

namespace {

// The compiler's lines shown of a source that does not compile.
constexpr std::size_t kLineasDelCompilador = 12;

enum class Tipo { c, cxx, python, ejecutable };

// One student's one program, from what was handed in to its check.
struct Trabajo {
    std::size_t alumno = 0, programa = 0;
    Tipo tipo = Tipo::ejecutable;
    std::filesystem::path entregado;                // the student's file, absolute
    std::filesystem::path carpeta;                  // ours: the compiled program, the report
    bool compilando = false;                        // the encargo under way is its compiler
    std::chrono::steady_clock::time_point plazo{};  // when the encargo under way is stopped
};

// The exit status given to an encargo stopped at its deadline.
constexpr int kFueraDePlazo = -2;

#ifdef _WIN32
constexpr std::string_view kEjecutable = ".exe";
#else
constexpr std::string_view kEjecutable = "";
#endif

// What a student handed in for `programa`: a C, C++ or Python source, or an executable. The
// first of these that is a file of its own (not a link to one elsewhere) is taken.
std::optional<std::pair<Tipo, std::filesystem::path>> entregado(const std::filesystem::path& alumno,
                                                                const std::string& programa) {
    const std::pair<std::string_view, Tipo> kFormas[] = {{".c", Tipo::c},
                                                         {".cpp", Tipo::cxx},
                                                         {".py", Tipo::python},
                                                         {kEjecutable, Tipo::ejecutable}};
    for (const auto& [extension, tipo] : kFormas) {
        const auto archivo = alumno / ruta(programa + std::string(extension));
        std::error_code e;
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(archivo, e))) {
            return std::pair{tipo, archivo};
        }
    }
    return std::nullopt;
}

// An ORDEN as typed ("gcc -std=c99"): its words.
std::vector<std::string> palabras(const std::string& orden) {
    std::vector<std::string> r;
    std::size_t i = 0;
    while ((i = orden.find_first_not_of(' ', i)) != std::string::npos) {
        const auto fin = std::min(orden.find(' ', i), orden.size());
        r.push_back(orden.substr(i, fin - i));
        i = fin;
    }
    return r;
}

std::string leer(const std::filesystem::path& archivo) {
    std::string texto;
    (void)cimientos::leerArchivo(enUtf8(archivo), kSalidaGuardada, texto);
    return texto;
}

// The compiler's first lines as it wrote them, made safe to show (textoLimpio).
std::string primerasLineas(std::string_view texto) {
    std::string r;
    for (std::size_t n = 0; n < kLineasDelCompilador && !texto.empty(); ++n) {
        auto linea = texto.substr(0, texto.find('\n'));
        texto.remove_prefix(std::min(texto.size(), linea.size() + 1));
        if (linea.ends_with('\r')) {
            linea.remove_suffix(1);
        }
        r += textoLimpio(linea) + "\n";
    }
    return r;
}

// The students' folders, by name; hidden ones are not students.
// Folders that are links are not students: one may lead anywhere, the teacher's solutions too;
// they go in `enlaces`.
std::vector<std::string> alumnosDe(const std::filesystem::path& clase,
                                   std::vector<std::string>& enlaces, std::string& problema) {
    std::vector<std::string> r;
    std::error_code e;
    for (const auto& entrada : std::filesystem::directory_iterator(clase, e)) {
        const std::string nombre = enUtf8(entrada.path().filename());
        std::error_code e2;
        if (nombre.starts_with(".")) {
            continue;
        }
        if (entrada.is_symlink(e2)) {
            enlaces.push_back(nombre);
        } else if (entrada.is_directory(e2)) {
            r.push_back(nombre);
        }
    }
    std::sort(enlaces.begin(), enlaces.end());
    if (e) {
        problema = "no se puede leer la carpeta de la clase «" + visible(enUtf8(clase)) + "»";
    } else if (r.empty()) {
        problema = "en «" + visible(enUtf8(clase)) +
                   "» no hay carpetas de alumnos: una por alumno, con sus programas dentro";
    }
    std::sort(r.begin(), r.end());
    return r;
}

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

// Everything a class's run needs, and where it stands.
class Aula {
public:
    Aula(const Opciones& o, std::filesystem::path casos) : o_(o), casos_(std::move(casos)) {}

    int comprobar();

private:
    // The tools the class's sources need, once its columns are known.
    struct Necesarias {
        bool c = false, cxx = false, python = false;
    };
    // What runs at a moment: the encargos, and the trabajo of each.
    struct EnCurso {
        std::vector<Encargo> encargos;
        std::vector<std::size_t> deQuien;
    };

    bool preparar(std::string& problema);
    Necesarias columnas(const std::vector<std::string>& nombres, const std::vector<Tabla>& tablas);
    bool herramientas(const Necesarias& n, std::string& problema);
    bool correrTodos(std::string& problema);
    bool lanzar(std::size_t quien, EnCurso& en, std::string& problema);
    std::vector<std::string> ordenDeComprobar(const Trabajo& t, const struct Vista& v) const;
    Orden ordenDeLaComprobacion(const Trabajo& t) const;
    // Where the compiler puts what it makes of `t`'s source.
    std::string compilado(const Trabajo& t) const {
        return enUtf8(t.carpeta / ruta(clase_.programas[t.programa] + std::string(kEjecutable)));
    }
    std::optional<Encargo> empezar(Trabajo& t, std::string& problema);
    void terminado(Trabajo& t, int estado);
    std::string cabecera() const;
    bool encerrable(std::string& problema);
    std::optional<std::pair<std::size_t, int>> vencido(const std::vector<Encargo>& encargos,
                                                       const std::vector<std::size_t>& deQuien);
    void progreso(std::size_t hechos, bool ultimo);
    bool escribirArchivos(std::string& problema) const;

    const Opciones& o_;
    std::filesystem::path casos_;
    std::filesystem::path carpetaClase_, nuestra_;
    Encierro encierro_;
    std::vector<bool> enC_;             // per column: every one handed in is in C
    std::vector<bool> deC_;             // per column: the table has cases that test C
    std::vector<std::size_t> casosDe_;  // per column: how many cases its table has
    std::vector<std::string> enlaces_;  // the class's folders that are links, not graded
    std::vector<Trabajo> trabajos_;
    std::string comprobarPropio_, cc_, cxx_, python_;
    std::chrono::steady_clock::time_point inicio_ = std::chrono::steady_clock::now();
    Clase clase_;
    std::size_t anchoDelProgreso_ = 0;
};

// A column for each program someone handed in, and its trabajos.
Aula::Necesarias Aula::columnas(const std::vector<std::string>& nombres,
                                const std::vector<Tabla>& tablas) {
    Necesarias n;
    for (const auto& t : tablas) {
        std::vector<Trabajo> columna;
        for (std::size_t a = 0; a < nombres.size(); ++a) {
            if (const auto hecho = entregado(carpetaClase_ / ruta(nombres[a]), t.programa)) {
                columna.push_back(
                    {a, clase_.programas.size(), hecho->first, hecho->second, {}, false});
            }
        }
        if (columna.empty()) {
            continue;
        }
        bool todosEnC = true;
        for (const auto& w : columna) {
            n.c = n.c || w.tipo == Tipo::c;
            n.cxx = n.cxx || w.tipo == Tipo::cxx;
            n.python = n.python || w.tipo == Tipo::python;
            todosEnC = todosEnC && w.tipo != Tipo::python &&
                       !(w.tipo == Tipo::ejecutable && esGuion(enUtf8(w.entregado)));
        }
        clase_.programas.push_back(t.programa);
        enC_.push_back(o_.lenguaje ? *o_.lenguaje == "c" : todosEnC);
        casosDe_.push_back(t.casos.size());
        deC_.push_back(std::any_of(t.casos.begin(), t.casos.end(),
                                   [](const Caso& c) { return !c.etiquetas.empty(); }));
        trabajos_.insert(trabajos_.end(), columna.begin(), columna.end());
    }
    return n;
}

// comprobar itself, and the compilers and Python the sources need.
bool Aula::herramientas(const Necesarias& n, std::string& problema) {
    const auto propio = cimientos::carpetaDelPrograma();
    comprobarPropio_ =
        canonica(enUtf8(ruta(propio.value_or("")) / ruta("comprobar" + std::string(kEjecutable))));
    return herramienta(n.c, o_.cc, "--cc", cc_, problema) &&
           herramienta(n.cxx, o_.cxx, "--c++", cxx_, problema) &&
           herramienta(n.python, o_.python, "--python", python_, problema);
}

bool Aula::preparar(std::string& problema) {
    std::error_code e;
    // Every wall is built from real paths: one reached through a link would hide the link only.
    carpetaClase_ = ruta(canonica(enUtf8(std::filesystem::absolute(ruta(*o_.clase), e))));
    casos_ = ruta(canonica(enUtf8(casos_)));
    const auto nombres = alumnosDe(carpetaClase_, enlaces_, problema);
    if (nombres.empty()) {
        return false;
    }
    std::vector<std::string> problemas;
    const auto tablas = leerTablas(casos_, problemas);
    if (tablas.empty()) {
        problema = problemas.empty() ? "no hay archivos de casos en " + visible(enUtf8(casos_))
                                     : problemas.front();
        return false;
    }
    const Necesarias necesarias = columnas(nombres, tablas);
    if (clase_.programas.empty()) {
        problema = "ningún alumno de «" + visible(enUtf8(carpetaClase_)) +
                   "» entregó un programa de los que hay casos: se buscan PROGRAMA.c, .cpp, .py "
                   "o el ejecutable PROGRAMA" +
                   std::string(kEjecutable) + " («comprobar --lista» dice los programas)";
        return false;
    }
    if (!herramientas(necesarias, problema)) {
        return false;
    }
    for (const auto& n : nombres) {
        clase_.alumnos.push_back({n, std::vector<Entrega>(clase_.programas.size())});
    }
    for (const auto& t : trabajos_) {
        clase_.alumnos[t.alumno].entregas[t.programa].archivo = enUtf8(t.entregado.filename());
    }
    clase_.carpeta = *o_.clase;
    const auto nuestra = carpetaNueva(problema);
    if (!encerrable(problema) || !nuestra) {
        return false;
    }
    nuestra_ = ruta(canonica(enUtf8(*nuestra)));
    return true;
}

// Strangers' programs are graded only shut in, or when the teacher says in so many words that
// they may run with the teacher's rights.
bool Aula::encerrable(std::string& problema) {
    encierro_ = encierroPosible(comprobarPropio_);
    if (encierro_.programa.empty() && !o_.sinAislamiento) {
        problema = "no se comprueba la clase: " + encierro_.porQue + "; " + encierro_.remedio +
                   ". Sin aislamiento, un programa puede escribir su propia nota, cambiar lo de "
                   "otro alumno o leer tus archivos.";
        return false;
    }
    return true;
}

// Where a check's comprobar sees itself, its table's folder and the program it checks: shut
// in, each alone in a folder of its own; else where they are.
struct Vista {
    // cppcheck-suppress unusedStructMember ; read in ordenDeComprobar
    std::string comprobar, casos, programa;
};

std::vector<std::string> Aula::ordenDeComprobar(const Trabajo& t, const Vista& v) const {
    Peticion p{v.casos,
               clase_.programas[t.programa],
               {},
               o_.tiempo,
               o_.memoria > 0 ? o_.memoria : kMemoriaDeClase,
               o_.sistema,
               enC_[t.programa] ? Lenguaje::c : Lenguaje::otro,
               o_.estricto,
               o_.sin,
               o_.usuario,
               o_.clave,
               encierro_.aparte};
    p.orden = t.tipo == Tipo::python ? std::vector<std::string>{python_, v.programa}
                                     : std::vector<std::string>{v.programa};
    auto r = enArgumentos(p);
    r.insert(r.begin(), v.comprobar);
    return r;
}

// A check's comprobar, shut in with all it runs: it reads the system, itself, its one table and
// what it checks, and writes only folders of its own, each run then set apart in them (the
// table hidden from it); its report comes out through the files we opened.
Orden Aula::ordenDeLaComprobacion(const Trabajo& t) const {
    const std::string programa =
        t.tipo == Tipo::c || t.tipo == Tipo::cxx ? compilado(t) : canonica(enUtf8(t.entregado));
    const std::string tabla = clase_.programas[t.programa] + ".json";
    if (encierro_.programa.empty()) {
        // Its temporary folder inside ours: what it leaves when it is stopped goes with ours.
        const auto temporal = t.carpeta / ruta("tmp");
        std::error_code e;
        std::filesystem::create_directory(temporal, e);
        return {
            ordenDeComprobar(t, {comprobarPropio_, enUtf8(casos_), programa}),
            t.carpeta,
            {{"TMPDIR", enUtf8(temporal)}, {"TMP", enUtf8(temporal)}, {"TEMP", enUtf8(temporal)}}};
    }
    const std::string entrega = "/clase/entrega/" + enUtf8(ruta(programa).filename());
    Orden orden{ordenDeComprobar(t, {"/clase/comprobar", "/clase/casos", entrega}), {}, {}};
    Muros muros{{{comprobarPropio_, "/clase/comprobar"},
                 {enUtf8(casos_ / ruta(tabla)), "/clase/casos/" + tabla},
                 {programa, entrega}},
                {},
                {"/clase/trabajo"},
                kTamanoPropio,
                "/clase/trabajo",
                true};
    if (t.tipo == Tipo::python) {
        muros.legibles.emplace_back(python_, python_);
    }
    encerrar(orden, encierro_.programa, muros);
    return orden;
}

// Starts what `t` needs next: its compiler, when it is a source not compiled yet, or its check.
std::optional<Encargo> Aula::empezar(Trabajo& t, std::string& problema) {
    if (t.carpeta.empty()) {
        t.carpeta = nuestra_ / ruta(std::to_string(t.alumno)) / ruta(std::to_string(t.programa));
        std::error_code e;
        std::filesystem::create_directories(t.carpeta, e);
        t.compilando = t.tipo == Tipo::c || t.tipo == Tipo::cxx;
    }
    const auto ahora = std::chrono::steady_clock::now();
    if (t.compilando) {
        auto compilador = palabras(t.tipo == Tipo::c ? o_.cc : o_.cxx);
        compilador[0] = t.tipo == Tipo::c ? cc_ : cxx_;
        t.plazo = ahora + o_.compilacion;
        return encargar(ordenDeCompilar(compilador, t.tipo == Tipo::c, t.entregado,
                                        ruta(compilado(t)), encierro_, kMemoriaDeCompilacion << 20),
                        t.carpeta / ruta("compilar.txt"), {}, problema);
    }
    // Whatever happens inside, each case has its time and a little more to start and end.
    t.plazo = ahora + std::chrono::seconds(10) +
              (o_.tiempo + std::chrono::seconds(2)) * static_cast<int>(casosDe_[t.programa]);
    return encargar(ordenDeLaComprobacion(t), t.carpeta / ruta("informe.txt"),
                    t.carpeta / ruta("casos.json"), problema);
}

// The first of `encargos` past its deadline, stopped: its place, and kFueraDePlazo.
std::optional<std::pair<std::size_t, int>> Aula::vencido(const std::vector<Encargo>& encargos,
                                                         const std::vector<std::size_t>& deQuien) {
    const auto ahora = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < encargos.size(); ++i) {
        if (ahora >= trabajos_[deQuien[i]].plazo) {
            pararEncargos({encargos[i]});
            return std::pair{i, kFueraDePlazo};
        }
    }
    return std::nullopt;
}

void Aula::terminado(Trabajo& t, int estado) {
    Entrega& e = clase_.alumnos[t.alumno].entregas[t.programa];
    if (t.compilando) {
        t.compilando = false;
        if (estado != 0) {
            const std::string dicho = leer(t.carpeta / ruta("compilar.txt"));
            const std::string limite = limiteDelCompilador(
                estado == kFueraDePlazo, dicho, o_.compilacion, kMemoriaDeCompilacion << 20);
            e.estado = Entrega::Estado::noCompila;
            e.informe = (limite.empty() ? "" : limite + "\n") + primerasLineas(dicho);
        }
        return;
    }
    e.informe = leer(t.carpeta / ruta("informe.txt"));
    if (estado == kFueraDePlazo) {
        e.estado = Entrega::Estado::error;
        e.informe += "\nSe paró: pasó del plazo que la clase da a este programa.\n";
        return;
    }
    // Standard error holds the cases, or else what went wrong.
    const std::string casos = leer(t.carpeta / ruta("casos.json"));
    const auto respuesta = leerRespuesta(estado, casos);
    if (!respuesta) {
        e.estado = Entrega::Estado::error;
        e.informe += casos;
        return;
    }
    e.estado = Entrega::Estado::comprobada;
    e.bien = respuesta->bien();
    e.cuentan = respuesta->cuentan();
    e.terminoMal = respuesta->terminoMal();
    e.casos = respuesta->casos;
}

std::string Aula::cabecera() const {
    std::string r;
    if (encierro_.programa.empty()) {
        r = partido("SIN AISLAMIENTO (--sin-aislamiento): " + encierro_.porQue +
                        ". Los programas de los alumnos corrieron con tus permisos: pudieron "
                        "leer y cambiar tus archivos y los de otros alumnos, y escribir su nota.",
                    "");
    }
    r += "Clase de " + visible(*o_.clase) + ": " + std::to_string(clase_.alumnos.size()) +
         (clase_.alumnos.size() == 1 ? " alumno" : " alumnos") + "; se espera la salida de " +
         std::string(nombreDelSistema(o_.sistema)) + ".\n";
    if (!encierro_.palabras.empty()) {
        r += partido(encierro_.palabras, "");
    }
    if (!enlaces_.empty()) {
        std::string nombres;
        for (const auto& n : enlaces_) {
            nombres += (nombres.empty() ? "" : ", ") + visible(n);
        }
        r += partido("No se comprueban, porque son enlaces y no carpetas: " + nombres + ".", "");
    }
    r += "Cada caso tiene " + segundosEnPalabras(o_.tiempo) + " s y " +
         std::to_string(o_.memoria > 0 ? o_.memoria : kMemoriaDeClase) +
         " MiB de memoria; de su salida se guardan " + std::to_string(kSalidaGuardada >> 20) +
         " MiB.\n";
    std::string otros;
    for (std::size_t i = 0; i < clase_.programas.size(); ++i) {
        if (!enC_[i] && deC_[i] && !o_.estricto) {
            otros += (otros.empty() ? "" : ", ") + visible(clase_.programas[i]);
        }
    }
    if (!otros.empty()) {
        r += partido("En " + otros +
                         ", hay entregas que no están en C: los casos que prueban algo propio de "
                         "C no cuentan para nadie (--lenguaje c para que cuenten).",
                     "");
    }
    return r;
}

void Aula::progreso(std::size_t hechos, bool ultimo) {
    if (!errorEsTerminal()) {
        return;
    }
    // Blanks over what the line said before: no terminal's own codes needed.
    std::string linea;
    if (!ultimo) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - inicio_);
        linea.append(std::to_string(hechos)).append(" de ");
        linea.append(std::to_string(trabajos_.size())).append(" programas comprobados, ");
        linea.append(segundosEnPalabras(ms / 100 * 100)).append(" s");
    }
    const std::size_t antes = anchoDelProgreso_;
    anchoDelProgreso_ = linea.size();
    linea.append(antes > linea.size() ? antes - linea.size() : 0, ' ');
    consola::escribirError("\r" + linea + (ultimo ? "\r" : ""));
}

bool Aula::escribirArchivos(std::string& problema) const {
    const std::pair<const std::optional<std::string>*, std::string (*)(const Clase&)> kArchivos[] =
        {{&o_.csv, enCsv}, {&o_.json, enJsonDeClase}, {&o_.junit, enJunit}, {&o_.html, enHtml}};
    for (const auto& [archivo, hacer] : kArchivos) {
        if (*archivo) {
            if (!escribirArchivo(ruta(**archivo), hacer(clase_), problema)) {
                return false;
            }
            consola::escribir("%s", "Escrito " + visible(**archivo) + "\n");
        }
    }
    return true;
}

// Starts what trabajos_[quien] needs next, kept in `en`.
bool Aula::lanzar(std::size_t quien, EnCurso& en, std::string& problema) {
    const auto e = empezar(trabajos_[quien], problema);
    if (!e) {
        return false;
    }
    en.encargos.push_back(*e);
    en.deQuien.push_back(quien);
    return true;
}

// Every trabajo done, o_.hilos at a time (one per core unless told), a compiled source's check
// ahead of what has not started; false, and `problema` said, when one could not start, with
// every encargo under way stopped.
bool Aula::correrTodos(std::string& problema) {
    const std::size_t hilos = o_.hilos > 0 ? o_.hilos : nucleos();
    EnCurso en;
    std::size_t siguiente = 0, hechos = 0;
    progreso(0, false);
    while (hechos < trabajos_.size()) {
        while (en.encargos.size() < hilos && siguiente < trabajos_.size()) {
            if (!lanzar(siguiente++, en, problema)) {
                pararEncargos(en.encargos);
                return false;
            }
        }
        // A second at most, so that the time the progress line says goes on.
        auto fin = esperarEncargo(en.encargos, std::chrono::seconds(1));
        if (!fin && !interrumpido()) {
            fin = vencido(en.encargos, en.deQuien);
        }
        if (interrumpido()) {
            // Every comprobar started stops its run and removes its folder.
            pararEncargos(en.encargos);
            borrar(nuestra_);
            progreso(hechos, true);
            terminarSiInterrumpido();
        }
        if (!fin) {
            progreso(hechos, false);
            continue;
        }
        const auto [i, estado] = *fin;
        const std::size_t quien = en.deQuien[i];
        en.encargos.erase(en.encargos.begin() + static_cast<std::ptrdiff_t>(i));
        en.deQuien.erase(en.deQuien.begin() + static_cast<std::ptrdiff_t>(i));
        Trabajo& t = trabajos_[quien];
        const bool compilaba = t.compilando;
        terminado(t, estado);
        if (compilaba &&
            clase_.alumnos[t.alumno].entregas[t.programa].estado != Entrega::Estado::noCompila) {
            // Compiled: its check goes next, ahead of what has not started.
            if (!lanzar(quien, en, problema)) {
                pararEncargos(en.encargos);
                return false;
            }
            continue;
        }
        progreso(++hechos, false);
    }
    progreso(hechos, true);
    return true;
}

int Aula::comprobar() {
    std::string problema;
    if (!preparar(problema)) {
        return usoIncorrecto(problema);
    }
    clase_.cabecera = cabecera();
    if (encierro_.programa.empty()) {
        clase_.sinAislamiento =
            "SIN AISLAMIENTO (--sin-aislamiento): los programas de los "
            "alumnos corrieron con los permisos del profesor; " +
            encierro_.porQue;
    }
    consola::escribir("%s", clase_.cabecera);
    consola::vaciarSalida();
    const bool hecho = correrTodos(problema);
    borrar(nuestra_);
    if (!hecho) {
        return usoIncorrecto(problema);
    }
    consola::escribir("%s", "\n" + tablaDeClase(clase_));
    if (o_.csv || o_.json || o_.junit || o_.html) {
        consola::escribir("%s", "\n");
    }
    if (!escribirArchivos(problema)) {
        consola::escribirError("comprobar: " + problema + "\n");
        return consola::terminar(kEstadoDeUso);
    }
    return consola::terminar(0);
}

}  // namespace

int comprobarClase(const Opciones& o, const std::filesystem::path& casos) {
    std::error_code e;
    return Aula(o, std::filesystem::absolute(casos, e)).comprobar();
}

}  // namespace comprobar
