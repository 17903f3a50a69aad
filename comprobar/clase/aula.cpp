#include "clase/aula.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "casos/carpeta.h"
#include "casos/casos.h"
#include "clase/clase.h"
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
    std::filesystem::path entregado;  // the student's file, absolute
    std::filesystem::path carpeta;    // ours: the compiled program, the report
    bool compilando = false;          // the encargo under way is its compiler
};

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
std::vector<std::string> alumnosDe(const std::filesystem::path& clase, std::string& problema) {
    std::vector<std::string> r;
    std::error_code e;
    for (const auto& entrada : std::filesystem::directory_iterator(clase, e)) {
        const std::string nombre = enUtf8(entrada.path().filename());
        std::error_code e2;
        if (!nombre.starts_with(".") && entrada.is_directory(e2)) {
            r.push_back(nombre);
        }
    }
    if (e) {
        problema = "no se puede leer la carpeta de la clase «" + visible(enUtf8(clase)) + "»";
    } else if (r.empty()) {
        problema = "en «" + visible(enUtf8(clase)) +
                   "» no hay carpetas de alumnos: una por alumno, con sus programas dentro";
    }
    std::sort(r.begin(), r.end());
    return r;
}

// Everything a class's run needs, and where it stands.
class Aula {
public:
    Aula(const Opciones& o, std::filesystem::path casos) : o_(o), casos_(std::move(casos)) {}

    int comprobar();

private:
    bool preparar(std::string& problema);
    std::vector<std::string> ordenDeComprobar(const Trabajo& t) const;
    // Where the compiler puts what it makes of `t`'s source.
    std::string compilado(const Trabajo& t) const {
        return enUtf8(t.carpeta / ruta(clase_.programas[t.programa] + std::string(kEjecutable)));
    }
    std::optional<Encargo> empezar(Trabajo& t, std::string& problema);
    void terminado(Trabajo& t, int estado);
    std::string cabecera() const;
    void progreso(std::size_t hechos, bool ultimo);
    bool escribirArchivos(std::string& problema) const;

    const Opciones& o_;
    std::filesystem::path casos_;
    std::filesystem::path carpetaClase_, nuestra_;
    Encierro encierro_;
    std::vector<bool> enC_;  // per column: every one handed in is in C
    std::vector<bool> deC_;  // per column: the table has cases that test C
    std::vector<Trabajo> trabajos_;
    std::string comprobarPropio_, cc_, cxx_, python_;
    std::chrono::steady_clock::time_point inicio_ = std::chrono::steady_clock::now();
    Clase clase_;
    std::size_t anchoDelProgreso_ = 0;
};

bool Aula::preparar(std::string& problema) {
    std::error_code e;
    carpetaClase_ = std::filesystem::absolute(ruta(*o_.clase), e).lexically_normal();
    const auto nombres = alumnosDe(carpetaClase_, problema);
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
    // A column for each program someone handed in.
    bool hayC = false, hayCxx = false, hayPython = false;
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
            hayC = hayC || w.tipo == Tipo::c;
            hayCxx = hayCxx || w.tipo == Tipo::cxx;
            hayPython = hayPython || w.tipo == Tipo::python;
            todosEnC = todosEnC && w.tipo != Tipo::python &&
                       !(w.tipo == Tipo::ejecutable && esGuion(enUtf8(w.entregado)));
        }
        clase_.programas.push_back(t.programa);
        enC_.push_back(o_.lenguaje ? *o_.lenguaje == "c" : todosEnC);
        deC_.push_back(std::any_of(t.casos.begin(), t.casos.end(),
                                   [](const Caso& c) { return !c.etiquetas.empty(); }));
        trabajos_.insert(trabajos_.end(), columna.begin(), columna.end());
    }
    if (clase_.programas.empty()) {
        problema = "ningún alumno de «" + visible(enUtf8(carpetaClase_)) +
                   "» entregó un programa de los que hay casos: se buscan PROGRAMA.c, .cpp, .py "
                   "o el ejecutable PROGRAMA" +
                   std::string(kEjecutable) + " («comprobar --lista» dice los programas)";
        return false;
    }
    auto herramienta = [&](bool hace, const std::string& orden, std::string_view opcion,
                           std::string& donde) {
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
        donde = *hallado;
        return true;
    };
    const auto propio = cimientos::carpetaDelPrograma();
    comprobarPropio_ =
        enUtf8(ruta(propio.value_or("")) / ruta("comprobar" + std::string(kEjecutable)));
    if (!herramienta(hayC, o_.cc, "--cc", cc_) || !herramienta(hayCxx, o_.cxx, "--c++", cxx_) ||
        !herramienta(hayPython, o_.python, "--python", python_)) {
        return false;
    }
    for (const auto& n : nombres) {
        clase_.alumnos.push_back({n, std::vector<Entrega>(clase_.programas.size())});
    }
    for (const auto& t : trabajos_) {
        clase_.alumnos[t.alumno].entregas[t.programa].archivo = enUtf8(t.entregado.filename());
    }
    clase_.carpeta = *o_.clase;
    encierro_ = encierroPosible();
    const auto nuestra = carpetaNueva(problema);
    if (!nuestra) {
        return false;
    }
    nuestra_ = *nuestra;
    return true;
}

std::vector<std::string> Aula::ordenDeComprobar(const Trabajo& t) const {
    Peticion p{enUtf8(casos_),
               clase_.programas[t.programa],
               {},
               o_.tiempo,
               o_.memoria > 0 ? o_.memoria : kMemoriaDeClase,
               o_.sistema,
               enC_[t.programa] ? Lenguaje::c : Lenguaje::otro,
               o_.estricto,
               o_.sin,
               o_.usuario,
               o_.clave};
    switch (t.tipo) {
        case Tipo::c:
        case Tipo::cxx:
            p.orden = {compilado(t)};
            break;
        case Tipo::python:
            p.orden = {python_, enUtf8(t.entregado)};
            break;
        case Tipo::ejecutable:
            p.orden = {enUtf8(t.entregado)};
            break;
    }
    auto r = enArgumentos(p);
    r.insert(r.begin(), comprobarPropio_);
    return r;
}

// Starts what `t` needs next: its compiler, when it is a source not compiled yet, or its check.
std::optional<Encargo> Aula::empezar(Trabajo& t, std::string& problema) {
    if (t.carpeta.empty()) {
        t.carpeta = nuestra_ / ruta(std::to_string(t.alumno)) / ruta(std::to_string(t.programa));
        std::error_code e;
        std::filesystem::create_directories(t.carpeta, e);
        t.compilando = t.tipo == Tipo::c || t.tipo == Tipo::cxx;
    }
    if (t.compilando) {
        auto orden = palabras(t.tipo == Tipo::c ? o_.cc : o_.cxx);
        orden[0] = t.tipo == Tipo::c ? cc_ : cxx_;
        // In the student's folder, so that the compiler names the source as the student
        // does; what it makes goes in ours.
        orden.insert(orden.end(), {"-o", compilado(t), enUtf8(t.entregado.filename())});
        if (t.tipo == Tipo::c) {
            orden.emplace_back("-lm");  // as a learner's C needs it for <math.h>
        }
        return encargar({orden, t.entregado.parent_path(), {}}, t.carpeta / ruta("compilar.txt"),
                        {}, problema);
    }
    // Shut in with all it runs: it reads the system, its tables, itself and what it checks,
    // and writes only a /tmp of its own; its report comes out through the files we opened.
    // Its temporary folder inside ours: what it leaves when it is stopped goes with ours.
    const auto temporal = t.carpeta / ruta("tmp");
    std::error_code e;
    std::filesystem::create_directory(temporal, e);
    Orden orden{
        ordenDeComprobar(t),
        t.carpeta,
        {{"TMPDIR", enUtf8(temporal)}, {"TMP", enUtf8(temporal)}, {"TEMP", enUtf8(temporal)}}};
    std::vector<std::string> legibles{comprobarPropio_, enUtf8(casos_), orden.argumentos.back()};
    if (t.tipo == Tipo::python) {
        legibles.push_back(python_);
    }
    encerrar(orden, encierro_.programa, {enUtf8(carpetaClase_), enUtf8(nuestra_)}, legibles);
    return encargar(orden, t.carpeta / ruta("informe.txt"), t.carpeta / ruta("casos.json"),
                    problema);
}

void Aula::terminado(Trabajo& t, int estado) {
    Entrega& e = clase_.alumnos[t.alumno].entregas[t.programa];
    if (t.compilando) {
        t.compilando = false;
        if (estado != 0) {
            e.estado = Entrega::Estado::noCompila;
            e.informe = primerasLineas(leer(t.carpeta / ruta("compilar.txt")));
        }
        return;
    }
    e.informe = leer(t.carpeta / ruta("informe.txt"));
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
    std::string r = "Clase de " + visible(*o_.clase) + ": " +
                    std::to_string(clase_.alumnos.size()) +
                    (clase_.alumnos.size() == 1 ? " alumno" : " alumnos") +
                    "; se espera la salida de " + std::string(nombreDelSistema(o_.sistema)) + ".\n";
    r += partido(encierro_.palabras, "");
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

int Aula::comprobar() {
    std::string problema;
    if (!preparar(problema)) {
        return usoIncorrecto(problema);
    }
    clase_.cabecera = cabecera();
    consola::escribir("%s", clase_.cabecera);
    consola::vaciarSalida();
    const std::size_t hilos = o_.hilos > 0 ? o_.hilos : nucleos();
    std::vector<Encargo> encargos;
    std::vector<std::size_t> deQuien;  // the trabajo of each encargo
    std::size_t siguiente = 0, hechos = 0;
    progreso(0, false);
    while (hechos < trabajos_.size()) {
        while (encargos.size() < hilos && siguiente < trabajos_.size()) {
            const auto e = empezar(trabajos_[siguiente], problema);
            if (!e) {
                pararEncargos(encargos);
                borrar(nuestra_);
                return usoIncorrecto(problema);
            }
            encargos.push_back(*e);
            deQuien.push_back(siguiente++);
        }
        // A second at most, so that the time the progress line says goes on.
        const auto fin = esperarEncargo(encargos, std::chrono::seconds(1));
        if (interrumpido()) {
            // Every comprobar started stops its run and removes its folder.
            pararEncargos(encargos);
            borrar(nuestra_);
            progreso(hechos, true);
            terminarSiInterrumpido();
        }
        if (!fin) {
            progreso(hechos, false);
            continue;
        }
        const auto [i, estado] = *fin;
        Trabajo& t = trabajos_[deQuien[i]];
        const bool compilaba = t.compilando;
        terminado(t, estado);
        encargos.erase(encargos.begin() + static_cast<std::ptrdiff_t>(i));
        const std::size_t quien = deQuien[i];
        deQuien.erase(deQuien.begin() + static_cast<std::ptrdiff_t>(i));
        const Entrega& entrega = clase_.alumnos[t.alumno].entregas[t.programa];
        if (compilaba && entrega.estado != Entrega::Estado::noCompila) {
            // Compiled: its check goes next, ahead of what has not started.
            const auto e = empezar(t, problema);
            if (!e) {
                pararEncargos(encargos);
                borrar(nuestra_);
                return usoIncorrecto(problema);
            }
            encargos.push_back(*e);
            deQuien.push_back(quien);
            continue;
        }
        progreso(++hechos, false);
    }
    progreso(hechos, true);
    borrar(nuestra_);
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
