#include "clase/pasos.h"

#include <algorithm>

#include "clase/avance.h"
#include "clase/compilar.h"
#include "clase/corredor.h"
#include "clase/protocolo.h"
#include "sistema.h"
#include "sistema/maquina.h"
#include "sistema/orden.h"
#include "sistema/rutas.h"

namespace comprobar {

namespace {

// The compiler's lines shown of a source that does not compile.
constexpr std::size_t kLineasDelCompilador = 12;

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

bool compilable(const Tarea& t) { return t.tipo == Tipo::c || t.tipo == Tipo::cxx; }

// Where the compiler puts what it makes of `t`'s source.
std::string ejecutableDe(const Medios& m, const Tarea& t, const EnMarcha& en) {
    return enUtf8(en.carpeta /
                  ruta(m.plan.clase.programas[t.programa] + std::string(kExtensionEjecutable)));
}

// The request of piece `p` of `t`'s check, its own name first, as its comprobar sees its table,
// its program and the file of its cut.
std::vector<std::string> ordenDePieza(const Medios& m, const Tarea& t, const Pieza& p,
                                      const std::string& comprobar, const std::string& casos,
                                      const std::string& programa, const std::string& corte) {
    auto peticion = peticionDe(m.plan, t, m.o, m.encierro.aparte, casos, programa, m.h.python);
    peticion.desde = p.dado.desde;
    peticion.hasta = p.dado.hasta;
    peticion.gastado = p.gastado;
    peticion.corte = corte;
    auto r = enArgumentos(peticion);
    r.insert(r.begin(), comprobar);
    return r;
}

// A check's comprobar, shut in with all it runs: it reads the system, itself, its one table,
// what it checks and the folder where its cut is written, and writes only folders of its own,
// each run then set apart in them (the table hidden from it); its report comes out through the
// files we opened.
Orden ordenDeLaComprobacion(const Medios& m, const Tarea& t, const EnMarcha& en, const Pieza& p) {
    const std::string programa =
        compilable(t) ? ejecutableDe(m, t, en) : canonica(enUtf8(t.entregado));
    const std::string tabla = m.plan.clase.programas[t.programa] + ".json";
    const auto corte = p.carpeta / ruta("corte");
    std::error_code e;
    std::filesystem::create_directory(corte, e);
    if (m.encierro.programa.empty()) {
        // Its temporary folder inside ours: what it leaves when it is stopped goes with ours.
        const auto temporal = p.carpeta / ruta("tmp");
        std::filesystem::create_directory(temporal, e);
        return {
            ordenDePieza(m, t, p, m.h.comprobar, enUtf8(m.casos), programa,
                         enUtf8(corte / ruta(kArchivoDelCorte))),
            p.carpeta,
            {{"TMPDIR", enUtf8(temporal)}, {"TMP", enUtf8(temporal)}, {"TEMP", enUtf8(temporal)}}};
    }
    const std::string entrega = "/clase/entrega/" + enUtf8(ruta(programa).filename());
    Orden orden{ordenDePieza(m, t, p, "/clase/comprobar", "/clase/casos", entrega,
                             "/clase/corte/" + std::string(kArchivoDelCorte)),
                {},
                {}};
    Muros muros{{{m.h.comprobar, "/clase/comprobar"},
                 {enUtf8(m.casos / ruta(tabla)), "/clase/casos/" + tabla},
                 {programa, entrega},
                 {enUtf8(corte), "/clase/corte"}},
                {},
                {"/clase/trabajo"},
                kTamanoPropio,
                "/clase/trabajo",
                true};
    if (t.tipo == Tipo::python) {
        muros.legibles.emplace_back(m.h.python, m.h.python);
    }
    encerrar(orden, m.encierro.programa, muros);
    return orden;
}

// What the compiler said, into `e`: why it refused the source, or what it warned of.
void compilo(const Medios& m, const EnMarcha& en, int estado, Entrega& e) {
    const std::string dicho = leer(en.carpeta / ruta("compilar.txt"));
    if (estado == 0) {
        // What it warned of, for the student's report, not the table.
        e.avisos = primerasLineas(dicho);
        return;
    }
    const std::string limite = limiteDelCompilador(estado == kFueraDePlazo, dicho, m.o.compilacion,
                                                   kMemoriaDeCompilacion << 20);
    e.estado = Entrega::Estado::noCompila;
    e.informe = (limite.empty() ? "" : limite + "\n") + primerasLineas(dicho);
}

}  // namespace

std::vector<std::string> ordenDeComprobar(const Medios& m, const Tarea& t,
                                          const std::string& comprobar, const std::string& casos,
                                          const std::string& programa) {
    auto r =
        enArgumentos(peticionDe(m.plan, t, m.o, m.encierro.aparte, casos, programa, m.h.python));
    r.insert(r.begin(), comprobar);
    return r;
}

std::optional<Encargo> empezar(const Medios& m, const Tarea& t, EnMarcha& en,
                               std::chrono::steady_clock::time_point& plazo,
                               std::string& problema) {
    if (en.carpeta.empty()) {
        en.carpeta = m.nuestra / ruta(std::to_string(t.alumno)) / ruta(std::to_string(t.programa));
        std::error_code e;
        std::filesystem::create_directories(en.carpeta, e);
        en.compilando = compilable(t);
    }
    const auto ahora = std::chrono::steady_clock::now();
    if (en.compilando) {
        auto compilador = palabras(t.tipo == Tipo::c ? m.o.cc : m.o.cxx);
        compilador[0] = t.tipo == Tipo::c ? m.h.cc : m.h.cxx;
        plazo = ahora + m.o.compilacion;
        return encargar(
            ordenDeCompilar(compilador, t.tipo == Tipo::c, t.entregado,
                            fuentesDadas(t.suyos, t.entregado).value_or(std::vector<Archivo>{}),
                            ruta(ejecutableDe(m, t, en)), m.encierro, kMemoriaDeCompilacion << 20),
            en.carpeta / ruta("compilar.txt"), {}, problema);
    }
    en.piezas = {Pieza{{0, m.plan.casosDe[t.programa]},
                       {0, m.plan.casosDe[t.programa]},
                       std::chrono::milliseconds{0},
                       en.carpeta,
                       {},
                       false,
                       0}};
    return empezarPieza(m, t, en, 0, plazo, problema);
}

std::optional<Encargo> empezarPieza(const Medios& m, const Tarea& t, EnMarcha& en, std::size_t k,
                                    std::chrono::steady_clock::time_point& plazo,
                                    std::string& problema) {
    Pieza& p = en.piezas[k];
    std::error_code e;
    std::filesystem::create_directories(p.carpeta, e);
    p.inicio = std::chrono::steady_clock::now();
    // Whatever happens inside, each case has its time and a little more to start and end.
    plazo = p.inicio + std::chrono::seconds(10) +
            (m.o.tiempo + std::chrono::seconds(2)) * static_cast<int>(p.dado.cuantos());
    auto encargo = encargar(ordenDeLaComprobacion(m, t, en, p), p.carpeta / ruta("informe.txt"),
                            p.carpeta / ruta("casos.json"), problema);
    p.enCurso = encargo.has_value();
    return encargo;
}

bool compilado(const Medios& m, EnMarcha& en, int estado, Entrega& e) {
    en.compilando = false;
    compilo(m, en, estado, e);
    return e.estado != Entrega::Estado::noCompila;
}

bool acabada(EnMarcha& en, std::size_t k, int estado) {
    en.piezas[k].enCurso = false;
    en.piezas[k].estado = estado;
    return std::none_of(en.piezas.begin(), en.piezas.end(),
                        [](const Pieza& p) { return p.enCurso; });
}

std::optional<Avance> avanceDe(const Pieza& p) {
    return leerAvance(leer(p.carpeta / ruta("casos.json")), p.dado.desde, p.dado.hasta);
}

void comprobado(const Medios& m, const Tarea& t, const EnMarcha& en, Entrega& e) {
    std::vector<std::pair<Avance, Tramo>> partes;
    for (const Pieza& p : en.piezas) {
        e.informe = leer(p.carpeta / ruta("informe.txt"));
        if (p.estado == kFueraDePlazo) {
            e.estado = Entrega::Estado::error;
            e.informe += "\nSe paró: pasó del plazo que la clase da a este programa.\n";
            return;
        }
        // Standard error holds the cases, or else what went wrong: a comprobar that checked
        // the program ends with 0 or 1.
        auto avance = avanceDe(p);
        if ((p.estado != 0 && p.estado != 1) || !avance) {
            e.estado = Entrega::Estado::error;
            e.informe += leer(p.carpeta / ruta("casos.json"));
            return;
        }
        partes.emplace_back(std::move(*avance), p.suyo);
    }
    auto unido =
        unir(std::move(partes), m.plan.casosDe[t.programa], m.o.tiempo, m.o.todo, m.o.sistema);
    if (!unido) {
        e.estado = Entrega::Estado::error;
        e.informe += "\nLa respuesta de comprobar no tiene todos los casos.\n";
        return;
    }
    e.estado = Entrega::Estado::comprobada;
    e.informe = std::move(unido->informe);
    const Respuesta& r = unido->respuesta;
    e.bien = r.bien();
    e.contados = r.contados();
    e.terminoMal = r.terminoMal();
    e.casos = r.casos;
}

}  // namespace comprobar
