#include "clase/planificador.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "casos/carpeta.h"
#include "casos/casos.h"
#include "clase/clase.h"
#include "clase/compilar.h"
#include "clase/copias.h"
#include "clase/entregas.h"
#include "clase/guardados.h"
#include "clase/hoja.h"
#include "clase/protocolo.h"
#include "clase/retroalimentacion.h"
#include "consola.h"
#include "juicio/lenguaje.h"
#include "juicio/recuento.h"
#include "sistema.h"
#include "sistema/encargo.h"
#include "sistema/encierro.h"
#include "sistema/maquina.h"
#include "sistema/orden.h"
#include "sistema/rutas.h"
#include "sistema/senales.h"
#include "sistema/ubicar.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// The compiler's lines shown of a source that does not compile.
constexpr std::size_t kLineasDelCompilador = 12;

// One student's one program, from what was handed in to its check.
struct Tarea {
    std::size_t alumno = 0, programa = 0;
    Tipo tipo = Tipo::ejecutable;
    std::filesystem::path entregado;                // the student's file, absolute
    std::filesystem::path carpeta;                  // ours: the compiled program, the report
    bool compilando = false;                        // the encargo under way is its compiler
    std::chrono::steady_clock::time_point plazo{};  // when the encargo under way is stopped
};

// The exit status given to an encargo stopped at its deadline.
constexpr int kFueraDePlazo = -2;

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

// The language a submission is judged as: which of its table's tagged cases count for it.
Lenguaje lenguajeEntregado(Tipo tipo, const std::filesystem::path& archivo) {
    switch (tipo) {
        case Tipo::c:
            return Lenguaje::c;
        case Tipo::cxx:
            return Lenguaje::cpp;
        case Tipo::python:
            return Lenguaje::otro;
        case Tipo::ejecutable:
            break;
    }
    return lenguajeDe(enUtf8(archivo));
}

// How many of `tabla`'s cases count for each language, with the tags `sin` set apart; all as
// --lenguaje says, when it does.
Cuentan cuentanDe(const Tabla& tabla, const Opciones& o, const std::vector<std::string>& sin) {
    const auto para = [&](Lenguaje l) {
        return cuentanPara(tabla, o.lenguaje ? o.enLenguaje : l, o.estricto, sin, o.sistema);
    };
    return {para(Lenguaje::c), para(Lenguaje::cpp), para(Lenguaje::otro)};
}

// The tags of `sin` that `tabla` has: those set apart in its column.
std::vector<std::string> etiquetasDe(const Tabla& tabla, const std::vector<std::string>& sin) {
    std::vector<std::string> r;
    std::copy_if(sin.begin(), sin.end(), std::back_inserter(r),
                 [&](const std::string& e) { return valorDe(tabla.etiquetas, e).has_value(); });
    return r;
}

// A tag of `sin` no table has, if any.
std::optional<std::string> etiquetaDeNadie(const std::vector<Tabla>& tablas,
                                           const std::vector<std::string>& sin) {
    const auto e = std::find_if(sin.begin(), sin.end(), [&](const std::string& etiqueta) {
        return std::none_of(tablas.begin(), tablas.end(), [&](const Tabla& t) {
            return valorDe(t.etiquetas, etiqueta).has_value();
        });
    });
    return e == sin.end() ? std::nullopt : std::optional<std::string>(*e);
}

// Each student's files shared out among the programs of `tablas`.
std::vector<Reparto> repartirTodo(const std::vector<Estudiante>& estudiantes,
                                  const std::vector<Tabla>& tablas) {
    std::vector<std::string> programas(tablas.size());
    std::transform(tablas.begin(), tablas.end(), programas.begin(),
                   [](const Tabla& t) { return t.programa; });
    std::vector<Reparto> r;
    for (const auto& a : estudiantes) {
        std::vector<std::string> nombres;
        std::vector<bool> propios;
        for (const auto& archivo : a.archivos) {
            nombres.push_back(archivo.nombre);
            propios.push_back(archivo.propio);
        }
        r.push_back(repartir(nombres, propios, programas, kExtensionEjecutable));
    }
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

// Where a check's comprobar sees itself, its table's folder and the program it checks: shut
// in, each alone in a folder of its own; else where they are.
struct Vista {
    // cppcheck-suppress unusedStructMember ; read in ordenDeComprobar
    std::string comprobar, casos, programa;
};

// Everything a class's run needs, and where it stands.
class Planificador {
public:
    Planificador(const Opciones& o, std::filesystem::path casos)
        : o_(o), casos_(std::move(casos)) {}

    int comprobar();

private:
    // The tools the class's sources need, once its columns are known.
    struct Necesarias {
        bool c = false, cxx = false, python = false;
    };
    // What runs at a moment: the encargos, and the tarea of each.
    struct EnCurso {
        std::vector<Encargo> encargos;
        std::vector<std::size_t> deQuien;
    };

    bool preparar(std::string& problema);
    Necesarias columnas(const std::vector<Estudiante>& estudiantes,
                        const std::vector<Tabla>& tablas);
    void filas(const std::vector<Estudiante>& estudiantes, const std::vector<Reparto>& repartos);
    bool ponerPesos(const std::vector<Tabla>& tablas, std::string& problema);
    void buscarCopias();
    void resolverPython();
    std::string claveDe(const Tarea& t) const;
    std::string alumnoGuardado(const Tarea& t) const;
    bool tomarGuardados(std::string& problema);
    void guardar(const Tarea& t);
    std::string deAntes() const;
    bool herramientas(const Necesarias& n, std::string& problema);
    bool correrTodos(std::string& problema);
    bool lanzar(std::size_t quien, EnCurso& en, std::string& problema);
    std::vector<std::string> ordenDeComprobar(const Tarea& t, const Vista& v) const;
    Orden ordenDeLaComprobacion(const Tarea& t) const;
    // Where the compiler puts what it makes of `t`'s source.
    std::string compilado(const Tarea& t) const {
        return enUtf8(t.carpeta /
                      ruta(clase_.programas[t.programa] + std::string(kExtensionEjecutable)));
    }
    std::optional<Encargo> empezar(Tarea& t, std::string& problema);
    void terminado(Tarea& t, int estado);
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
    std::vector<std::vector<std::string>> sin_;  // per column: the tags of --sin it has
    std::vector<std::size_t> casosDe_;           // per column: how many cases its table has
    Ajenas ajenas_;  // the class's folders that are no student's: links, and our pages
    std::vector<Tarea> tareas_;
    std::vector<std::size_t> porHacer_;  // the tareas to run: those not taken from before
    std::filesystem::path guardados_;    // what the class keeps between runs
    Ultimos ultimos_;                    // each student's last results, kept there
    std::vector<std::string> claves_;    // per tarea: all that decides its result
    std::size_t tomados_ = 0;            // results taken unchanged from before
    std::size_t deAntes_ = 0;            // results kept from before for others than --alumno
    // Fingerprints of comprobar's own bytes (a new build judges anew), of each tool's, and
    // of each column's case table.
    std::string huellaPropia_;
    std::map<std::string, std::string> huellas_;
    std::vector<std::string> huellasDeTablas_;
    std::string comprobarPropio_, cc_, cxx_, python_;
    std::chrono::steady_clock::time_point inicio_ = std::chrono::steady_clock::now();
    Clase clase_;
    std::optional<Hoja> hoja_;  // --hoja's worksheet, read before anything runs
    std::size_t anchoDelProgreso_ = 0;
};

// A column for each program someone handed in, and its tareas.
Planificador::Necesarias Planificador::columnas(const std::vector<Estudiante>& estudiantes,
                                                const std::vector<Tabla>& tablas) {
    Necesarias n;
    const auto repartos = repartirTodo(estudiantes, tablas);
    for (std::size_t k = 0; k < tablas.size(); ++k) {
        const Tabla& t = tablas[k];
        std::vector<Tarea> columna;
        for (std::size_t a = 0; a < estudiantes.size(); ++a) {
            if (const auto i = repartos[a].deCadaPrograma[k]) {
                const auto& archivo = estudiantes[a].archivos[*i];
                columna.push_back(
                    {a,
                     clase_.programas.size(),
                     tipoDe(archivo.nombre, kExtensionEjecutable).value_or(Tipo::ejecutable),
                     archivo.ruta,
                     {},
                     false});
            }
        }
        if (columna.empty()) {
            continue;
        }
        for (const auto& w : columna) {
            const Lenguaje l = lenguajeEntregado(w.tipo, w.entregado);
            clase_.hayC = clase_.hayC || l == Lenguaje::c;
            clase_.hayCxx = clase_.hayCxx || l == Lenguaje::cpp;
            clase_.hayOtro = clase_.hayOtro || l == Lenguaje::otro;
            n.c = n.c || w.tipo == Tipo::c;
            n.cxx = n.cxx || w.tipo == Tipo::cxx;
            n.python = n.python || w.tipo == Tipo::python;
        }
        clase_.programas.push_back(t.programa);
        sin_.push_back(etiquetasDe(t, o_.sin));
        casosDe_.push_back(t.casos.size());
        clase_.contados.push_back(cuentanDe(t, o_, sin_.back()));
        tareas_.insert(tareas_.end(), columna.begin(), columna.end());
    }
    filas(estudiantes, repartos);
    return n;
}

// A row per student: their name and number, and what is said of their files.
void Planificador::filas(const std::vector<Estudiante>& estudiantes,
                         const std::vector<Reparto>& repartos) {
    for (std::size_t a = 0; a < estudiantes.size(); ++a) {
        Alumno alumno{estudiantes[a].nombre, std::vector<Entrega>(clase_.programas.size())};
        alumno.identificador = estudiantes[a].identificador;
        alumno.notas = repartos[a].notas;
        if (estudiantes[a].soloTexto) {
            alumno.notas.emplace_back(
                "en la plataforma solo escribió texto en la página: ningún archivo");
        }
        clase_.alumnos.push_back(std::move(alumno));
    }
    for (const auto& t : tareas_) {
        const auto& archivos = estudiantes[t.alumno].archivos;
        const auto i = std::find_if(archivos.begin(), archivos.end(),
                                    [&](const Archivo& x) { return x.ruta == t.entregado; });
        clase_.alumnos[t.alumno].entregas[t.programa].archivo = i->nombre;
    }
}

// comprobar itself, and the compilers and Python the sources need.
bool Planificador::herramientas(const Necesarias& n, std::string& problema) {
    const auto propio = cimientos::carpetaDelPrograma();
    comprobarPropio_ = canonica(
        enUtf8(ruta(propio.value_or("")) / ruta("comprobar" + std::string(kExtensionEjecutable))));
    return herramienta(n.c, o_.cc, "--cc", cc_, problema) &&
           herramienta(n.cxx, o_.cxx, "--c++", cxx_, problema) &&
           herramienta(n.python, o_.python, "--python", python_, problema);
}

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
    if (const auto etiqueta = etiquetaDeNadie(tablas, o_.sin)) {
        problema = "ningún programa tiene casos con la etiqueta «" + visible(*etiqueta) +
                   "»; «comprobar --casos-de PROGRAMA» dice cuáles tiene cada uno";
        return false;
    }
    const Necesarias necesarias = columnas(estudiantes, tablas);
    if (clase_.programas.empty()) {
        problema = "ningún alumno de «" + visible(enUtf8(carpetaClase_)) +
                   "» entregó un programa de los que hay casos: se buscan PROGRAMA.c, .cpp, .py "
                   "o el ejecutable PROGRAMA" +
                   std::string(kExtensionEjecutable) + " («comprobar --lista» dice los programas)";
        return false;
    }
    if (!herramientas(necesarias, problema)) {
        return false;
    }
    clase_.carpeta = *o_.clase;
    clase_.sobre = o_.sobre;
    if (o_.pesos && !ponerPesos(tablas, problema)) {
        return false;
    }
    if (!encerrable(problema)) {
        return false;
    }
    const auto nuestra = carpetaNueva(problema);
    if (!nuestra) {
        return false;
    }
    nuestra_ = ruta(canonica(enUtf8(*nuestra)));
    if (necesarias.python) {
        resolverPython();
    }
    return true;
}

// The interpreter itself rather than what PATH names (a shell's shim starts in ten times the
// time): asked once, and run for every case.
void Planificador::resolverPython() {
    std::string problema;
    const auto salida = nuestra_ / ruta("python.txt");
    const auto e =
        encargar({{python_, "-c", "import sys; sys.stdout.write(sys.executable)"}, nuestra_, {}},
                 salida, nuestra_ / ruta("python_error.txt"), problema);
    if (!e) {
        return;
    }
    const std::vector<Encargo> uno{*e};
    const auto fin = aguardarEncargo(uno, std::chrono::seconds(10));
    if (!fin) {
        pararEncargos(uno);
        return;
    }
    const std::string dicho = leer(salida);
    std::error_code error;
    if (fin->second == 0 && !dicho.empty() &&
        std::filesystem::is_regular_file(ruta(dicho), error)) {
        python_ = canonica(dicho);  // a wall is built from real paths
    }
}

// All that decides `t`'s result: the source's bytes and what compiles, runs and judges it.
std::string Planificador::claveDe(const Tarea& t) const {
    const std::string fuente = leer(t.entregado);
    const std::string& usada = t.tipo == Tipo::c ? cc_ : t.tipo == Tipo::cxx ? cxx_ : python_;
    std::vector<std::string> partes{"comprobar", huellaPropia_,
                                    std::to_string(static_cast<int>(t.tipo)),
                                    t.tipo == Tipo::c     ? o_.cc
                                    : t.tipo == Tipo::cxx ? o_.cxx
                                                          : o_.python,
                                    usada,
                                    // The compiler or interpreter itself: a new one judges anew.
                                    huellas_.at(usada), huellasDeTablas_[t.programa]};
    // Its request: limits, rules, language, tags, account.
    const auto peticion = ordenDeComprobar(t, {{}, {}, {}});
    partes.insert(partes.end(), peticion.begin(), peticion.end());
    partes.push_back(encierro_.palabras);
    std::vector<std::string_view> vistas(partes.begin(), partes.end());
    vistas.emplace_back(fuente);
    return clave(vistas);
}

// How a student is kept among the last results.
std::string Planificador::alumnoGuardado(const Tarea& t) const {
    const Alumno& a = clase_.alumnos[t.alumno];
    return a.nombre + "\t" + a.identificador;
}

// What need not run again: with --alumno, every other student's last results; else each
// result kept for exactly what decides it. False, and `problema` said, for a --alumno that is
// no one of the class.
bool Planificador::tomarGuardados(std::string& problema) {
    guardados_ = carpetaClase_ / ruta(std::string(kCarpetaGuardada));
    ultimos_ = leerUltimos(guardados_).value_or(Ultimos{});
    const auto nadie = std::find_if(o_.alumnos.begin(), o_.alumnos.end(), [&](const auto& n) {
        return std::none_of(clase_.alumnos.begin(), clase_.alumnos.end(),
                            [&](const Alumno& a) { return a.nombre == n || a.identificador == n; });
    });
    if (nadie != o_.alumnos.end()) {
        problema = "no hay ningún alumno «" + visible(*nadie) + "» en la clase";
        return false;
    }
    // What every key shares, fingerprinted once: comprobar, the tools, the tables.
    huellaPropia_ = huella(leer(ruta(comprobarPropio_)));
    for (const auto& h : {cc_, cxx_, python_}) {
        huellas_.emplace(h, h.empty() ? "" : huella(leer(ruta(h))));
    }
    std::transform(clase_.programas.begin(), clase_.programas.end(),
                   std::back_inserter(huellasDeTablas_), [&](const std::string& programa) {
                       return huella(leer(casos_ / ruta(programa + ".json")));
                   });
    for (std::size_t k = 0; k < tareas_.size(); ++k) {
        const Tarea& t = tareas_[k];
        claves_.push_back(claveDe(t));
        Entrega& e = clase_.alumnos[t.alumno].entregas[t.programa];
        const Alumno& a = clase_.alumnos[t.alumno];
        const bool otro = !o_.alumnos.empty() &&
                          std::none_of(o_.alumnos.begin(), o_.alumnos.end(), [&](const auto& n) {
                              return n == a.nombre || n == a.identificador;
                          });
        const auto& suyos = ultimos_[alumnoGuardado(t)];
        const auto nombre = suyos.find(clase_.programas[t.programa]);
        auto hecho = otro && nombre != suyos.end()
                         ? recordadoPorNombre(guardados_, nombre->second)
                         : (otro ? std::nullopt : recordado(guardados_, claves_.back()));
        if (!hecho) {
            porHacer_.push_back(k);
            continue;
        }
        ++(otro ? deAntes_ : tomados_);
        if (!otro) {
            ultimos_[alumnoGuardado(t)][clase_.programas[t.programa]] = huella(claves_.back());
        }
        hecho->archivo = e.archivo;
        e = std::move(*hecho);
    }
    // The longest first (by their tables' cases), so that none is left to run alone at the end.
    std::stable_sort(porHacer_.begin(), porHacer_.end(), [&](std::size_t a, std::size_t b) {
        return casosDe_[tareas_[a].programa] > casosDe_[tareas_[b].programa];
    });
    return true;
}

// Keeps `t`'s result under its key, and as its student's last.
void Planificador::guardar(const Tarea& t) {
    const auto k = static_cast<std::size_t>(&t - tareas_.data());
    const std::string nombre =
        recordar(guardados_, claves_[k], clase_.alumnos[t.alumno].entregas[t.programa]);
    if (!nombre.empty()) {
        ultimos_[alumnoGuardado(t)][clase_.programas[t.programa]] = nombre;
    }
}

// The sources handed in, compared program by program.
void Planificador::buscarCopias() {
    std::vector<Fuente> fuentes(tareas_.size());
    std::transform(tareas_.begin(), tareas_.end(), fuentes.begin(), [](const Tarea& t) {
        return Fuente{t.alumno, t.programa, t.tipo, t.entregado};
    });
    const auto carpeta = nuestra_ / ruta("copias");
    std::error_code e;
    std::filesystem::create_directory(carpeta, e);
    buscarParecidos(fuentes, carpeta, clase_);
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
    auto pesos = leerPesos(texto, clase_.programas, conocidos, problema);
    if (pesos) {
        clase_.pesos = std::move(*pesos);
    }
    return pesos.has_value();
}

// What the header says of the results taken from before.
std::string Planificador::deAntes() const {
    std::string r;
    if (!o_.alumnos.empty()) {
        r += partido(
            "Solo se comprueba a los alumnos que se piden; de los demás se toman sus "
            "últimos resultados (" +
                std::to_string(deAntes_) + ").",
            "");
    }
    if (tomados_ > 0) {
        r += partido(std::to_string(tomados_) + " de " + std::to_string(tareas_.size()) +
                         " entregas no han cambiado desde que se comprobaron y se toman de "
                         "entonces (" +
                         visible(enUtf8(guardados_)) + ": bórrala para comprobarlo todo de nuevo).",
                     "");
    }
    return r;
}

// Strangers' programs are graded only shut in, or when the teacher says in so many words that
// they may run with the teacher's rights.
bool Planificador::encerrable(std::string& problema) {
    encierro_ = encierroPosible(comprobarPropio_);
    if (encierro_.programa.empty() && !o_.sinAislamiento) {
        problema = "no se comprueba la clase: " + encierro_.porQue + "; " + encierro_.remedio +
                   ". Sin aislamiento, un programa puede escribir su propia nota, cambiar lo de "
                   "otro alumno o leer tus archivos.";
        return false;
    }
    return true;
}

std::vector<std::string> Planificador::ordenDeComprobar(const Tarea& t, const Vista& v) const {
    // The teacher's settings, as told, with this task's own.
    Peticion p;
    static_cast<Comprobacion&>(p) = o_;
    p.casos = v.casos;
    p.programa = clase_.programas[t.programa];
    p.memoria = o_.memoria > 0 ? o_.memoria : kMemoriaDeClase;
    p.enLenguaje = o_.lenguaje ? o_.enLenguaje : lenguajeEntregado(t.tipo, t.entregado);
    p.sin = sin_[t.programa];
    p.aparte = encierro_.aparte;
    p.orden = t.tipo == Tipo::python ? std::vector<std::string>{python_, v.programa}
                                     : std::vector<std::string>{v.programa};
    auto r = enArgumentos(p);
    r.insert(r.begin(), v.comprobar);
    return r;
}

// A check's comprobar, shut in with all it runs: it reads the system, itself, its one table and
// what it checks, and writes only folders of its own, each run then set apart in them (the
// table hidden from it); its report comes out through the files we opened.
Orden Planificador::ordenDeLaComprobacion(const Tarea& t) const {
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
std::optional<Encargo> Planificador::empezar(Tarea& t, std::string& problema) {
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
std::optional<std::pair<std::size_t, int>> Planificador::vencido(
    const std::vector<Encargo>& encargos, const std::vector<std::size_t>& deQuien) {
    const auto ahora = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < encargos.size(); ++i) {
        if (ahora >= tareas_[deQuien[i]].plazo) {
            pararEncargos({encargos[i]});
            return std::pair{i, kFueraDePlazo};
        }
    }
    return std::nullopt;
}

void Planificador::terminado(Tarea& t, int estado) {
    Entrega& e = clase_.alumnos[t.alumno].entregas[t.programa];
    if (t.compilando) {
        t.compilando = false;
        if (estado != 0) {
            const std::string dicho = leer(t.carpeta / ruta("compilar.txt"));
            const std::string limite = limiteDelCompilador(
                estado == kFueraDePlazo, dicho, o_.compilacion, kMemoriaDeCompilacion << 20);
            e.estado = Entrega::Estado::noCompila;
            e.informe = (limite.empty() ? "" : limite + "\n") + primerasLineas(dicho);
        } else {
            // What it warned of, for the student's report, not the table.
            e.avisos = primerasLineas(leer(t.carpeta / ruta("compilar.txt")));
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
    e.contados = respuesta->contados();
    e.terminoMal = respuesta->terminoMal();
    e.casos = respuesta->casos;
}

std::string Planificador::cabecera() const {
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
    if (comoAdministrador()) {
        r += partido(
            "AVISO: comprobar corre como administrador (root): los programas de los "
            "alumnos tienen sus permisos. Compruébalos como un usuario sin privilegios.",
            "");
    }
    if (!encierro_.palabras.empty()) {
        r += partido(encierro_.palabras, "");
    }
    const auto lista = [](const std::vector<std::string>& nombres) {
        std::string juntos;
        for (const auto& n : nombres) {
            juntos += (juntos.empty() ? "" : ", ") + visible(n);
        }
        return juntos;
    };
    if (!ajenas_.enlaces.empty()) {
        r += partido(
            "No se comprueban, porque son enlaces y no carpetas: " + lista(ajenas_.enlaces) + ".",
            "");
    }
    if (!ajenas_.informes.empty()) {
        r += partido("No son alumnos, porque tienen los informes de comprobar: " +
                         lista(ajenas_.informes) + ".",
                     "");
    }
    r += "Cada caso tiene " + segundosEnPalabras(o_.tiempo) + " s y " +
         std::to_string(o_.memoria > 0 ? o_.memoria : kMemoriaDeClase) +
         " MiB de memoria; de su salida se guardan " + std::to_string(kSalidaGuardada >> 20) +
         " MiB.\n";
    r += deAntes();
    if (difierenPorLenguaje(clase_)) {
        r += partido(
            "Cada entrega se juzga con los casos de su lenguaje: los que prueban algo propio de "
            "C no cuentan para las que no están en C; las filas «cuentan» dicen cuántos cuentan "
            "en cada lenguaje.",
            "");
    }
    return r;
}

void Planificador::progreso(std::size_t hechos, bool ultimo) {
    if (!errorEsTerminal()) {
        return;
    }
    // Blanks over what the line said before: no terminal's own codes needed.
    std::string linea;
    if (!ultimo) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - inicio_);
        linea.append(std::to_string(hechos)).append(" de ");
        linea.append(std::to_string(porHacer_.size())).append(" programas comprobados, ");
        linea.append(segundosEnPalabras(ms / 100 * 100)).append(" s");
    }
    const std::size_t antes = anchoDelProgreso_;
    anchoDelProgreso_ = linea.size();
    linea.append(antes > linea.size() ? antes - linea.size() : 0, ' ');
    consola::escribirError("\r" + linea + (ultimo ? "\r" : ""));
}

bool Planificador::escribirArchivos(std::string& problema) const {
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
    if (hoja_ && !escribirHojaLlena(o_, *hoja_, clase_, problema)) {
        return false;
    }
    if (o_.informes) {
        const auto carpeta = ruta(*o_.informes);
        std::error_code e;
        std::filesystem::create_directories(carpeta, e);
        // Marked, so that a folder of pages put inside the class is not taken for a student.
        if (!escribirArchivo(carpeta / ruta(std::string(kMarcaDeInformes)),
                             "Informes de comprobar --clase: esta carpeta no es de un alumno.\n",
                             problema)) {
            return false;
        }
        const auto informes = informesDeAlumnos(clase_);
        for (const auto& [nombre, pagina] : informes) {
            if (!escribirArchivo(carpeta / ruta(nombre), pagina, problema)) {
                return false;
            }
        }
        consola::escribir("%s", "Escritos " + std::to_string(informes.size()) + " informes en " +
                                    visible(*o_.informes) + "\n");
        if (!escribirRetroalimentacion(clase_, carpeta, problema)) {
            return false;
        }
    }
    return true;
}

// Starts what tareas_[quien] needs next, kept in `en`.
bool Planificador::lanzar(std::size_t quien, EnCurso& en, std::string& problema) {
    const auto e = empezar(tareas_[quien], problema);
    if (!e) {
        return false;
    }
    en.encargos.push_back(*e);
    en.deQuien.push_back(quien);
    return true;
}

// Every tarea done, o_.hilos at a time (one per core unless told), a compiled source's check
// ahead of what has not started; false, and `problema` said, when one could not start, with
// every encargo under way stopped.
bool Planificador::correrTodos(std::string& problema) {
    const std::size_t hilos = o_.hilos > 0 ? o_.hilos : nucleos();
    EnCurso en;
    std::size_t siguiente = 0, hechos = 0;
    progreso(0, false);
    while (hechos < porHacer_.size()) {
        while (en.encargos.size() < hilos && siguiente < porHacer_.size()) {
            if (!lanzar(porHacer_[siguiente++], en, problema)) {
                pararEncargos(en.encargos);
                return false;
            }
        }
        // A second at most, so that the time the progress line says goes on.
        auto fin = aguardarEncargo(en.encargos, std::chrono::seconds(1));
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
        Tarea& t = tareas_[quien];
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
        guardar(t);
        progreso(++hechos, false);
    }
    progreso(hechos, true);
    return true;
}

int Planificador::comprobar() {
    std::string problema;
    if (!preparar(problema) || !tomarGuardados(problema) ||
        !tomarHoja(o_, clase_, hoja_, problema)) {
        if (!nuestra_.empty()) {
            borrar(nuestra_);
        }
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
    const bool guardado = hecho && escribirUltimos(guardados_, ultimos_);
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
                               visible(enUtf8(guardados_)) +
                               "»: la próxima vez se comprobará todo de nuevo\n");
    }
    consola::escribir("%s", "\n" + tablaDeClase(clase_));
    if (const auto copias = parecidosDeClase(clase_); !copias.empty()) {
        consola::escribir("%s", "\n" + copias);
    }
    if (const auto notas = notasDeClase(clase_); !notas.empty()) {
        consola::escribir("%s", "\n" + notas);
    }
    if (o_.csv || o_.json || o_.junit || o_.html || o_.informes || o_.hoja) {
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
    return Planificador(o, std::filesystem::absolute(casos, e)).comprobar();
}

}  // namespace comprobar
