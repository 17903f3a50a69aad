#include "juicio/juicio.h"

#include <algorithm>

#include "sistema/maquina.h"
#include "utf8.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// The shape a story of the program's own wording must keep: the fixed text before it, one
// line, the words in their order, the ending.
bool tieneLaForma(const Forma& f, std::string_view salida) {
    if (salida.size() < f.prefijo.size() + f.final.size() || !salida.starts_with(f.prefijo) ||
        !salida.ends_with(f.final)) {
        return false;
    }
    const std::string_view linea =
        salida.substr(f.prefijo.size(), salida.size() - f.prefijo.size() - f.final.size());
    if (linea.find('\n') != std::string_view::npos) {
        return false;
    }
    std::size_t desde = 0;
    for (const auto& hueco : f.huecos) {
        const auto i = linea.find(hueco, desde);
        if (i == std::string_view::npos) {
            return false;
        }
        desde = i + hueco.size();
    }
    return true;
}

// The shape put in words, for a learner whose sentences are their own.
std::string forma(const Forma& f) {
    std::string huecos;
    for (std::size_t i = 0; i < f.huecos.size(); ++i) {
        huecos += (i == 0                     ? ""
                   : i + 1 == f.huecos.size() ? " y "
                                              : ", ") +
                  std::string("«") + visible(f.huecos[i]) + "»";
    }
    return "tras las preguntas, una sola línea con " + huecos + " en ese orden, terminada en «" +
           visible(f.final) + "»";
}

// An exception's code as Windows writes it, eight digits: 0xC0000005.
std::string hexadecimal(unsigned long codigo) {
    std::string r = "0x";
    cimientos::hexadecimal(r, codigo, 8);
    return r;
}

bool terminaEnPregunta(std::string_view mostrado, const std::vector<std::string>& fines) {
    return fines.empty() || std::any_of(fines.begin(), fines.end(), [&](const std::string& f) {
               return mostrado.ends_with(f);
           });
}

// What of a prompt came after the wait: the output from there up to the end of a prompt.
std::optional<std::string> loQueLlegoTarde(std::string_view despues,
                                           const std::vector<std::string>& fines) {
    std::size_t fin = std::string_view::npos;
    for (const auto& f : fines) {
        const auto i = despues.find(f);
        if (i != std::string_view::npos) {
            fin = std::min(fin, i + f.size());
        }
    }
    if (fin == std::string_view::npos) {
        return std::nullopt;
    }
    return std::string(despues.substr(0, fin));
}

// Every program shows its whole prompt before it waits for an answer: when it waits for line
// k, it has written something since it waited for the line before (since it started, for the
// first), and what it has shown ends as the table's prompts end. A line of blanks answers
// nothing, so the wait after it is not judged. The line, and what of its prompt came late.
std::optional<std::pair<std::size_t, std::optional<std::string>>> sinPregunta(const Esperado& e,
                                                                              const Resultado& r) {
    if (e.salida.empty() || !e.preguntas || !r.pausasCiertas) {
        return std::nullopt;
    }
    for (std::size_t k = 0; k < r.pausas.size() && k < e.lineas.size(); ++k) {
        if (k > 0 && enBlanco(e.lineas[k - 1])) {
            continue;
        }
        const std::size_t antes = k == 0 ? 0 : r.pausas[k - 1];
        const std::string_view salida = r.salida;
        if (r.pausas[k] <= antes) {
            return std::pair{k, std::optional<std::string>{}};
        }
        if (!terminaEnPregunta(salida.substr(0, r.pausas[k]), e.finesDePregunta)) {
            return std::pair{k, loQueLlegoTarde(salida.substr(std::min(r.pausas[k], salida.size())),
                                                e.finesDePregunta)};
        }
    }
    return std::nullopt;
}

// The ending of a prompt that `mostrado` ends with but for the blanks that end the prompt.
std::optional<std::string> finSinBlanco(std::string_view mostrado,
                                        const std::vector<std::string>& fines) {
    for (const auto& f : fines) {
        const std::string_view sinBlancos =
            std::string_view(f).substr(0, f.find_last_not_of(' ') + 1);
        if (sinBlancos.size() < f.size() && !sinBlancos.empty() && mostrado.ends_with(sinBlancos)) {
            return f;
        }
    }
    return std::nullopt;
}

// A case whose input ends with a whole line is answered without the end of input: a program
// that waits past that line (reading all input before it answers) makes a person wait for
// ever, unless the case is about the end of input.
bool pausoDeMas(const Esperado& e, const Resultado& r) {
    return r.pausasCiertas && !e.finDeEntrada && !e.lineas.empty() &&
           e.lineas.back().ends_with('\n') && r.pausas.size() > e.lineas.size();
}

// A wait past the last line after a question shown since that line was read: the program asks
// more than the input answers (input() where scanf would have taken two answers from one
// line), and does not wait for the end of input before it answers.
bool preguntoDeMas(const Esperado& e, const Resultado& r) {
    const std::size_t k = e.lineas.size();
    const std::size_t hasta = std::min(r.pausas[k], r.salida.size());
    return hasta > r.pausas[k - 1] &&
           terminaEnPregunta(std::string_view(r.salida).substr(0, hasta), e.finesDePregunta);
}

// STATUS_DLL_NOT_FOUND: the loader ended the program before it began.
constexpr unsigned long kSinDll = 0xC0000135UL;

// What a signal or an exception means, for a learner.
std::string_view causa(Resultado::Fin fin, unsigned long codigo) {
    struct Causa {
        Resultado::Fin fin;
        unsigned long codigo;
        // cppcheck-suppress unusedStructMember ; read through the pointer found
        std::string_view texto;
    };
    using F = Resultado::Fin;
    static constexpr Causa kCausas[] = {
        {F::senal, 8, "una división entera entre cero, o del menor entero entre -1"},
        {F::senal, 11, "un acceso a memoria que no es del programa"},
        {F::senal, 7, "un acceso a memoria que no es del programa"},
        {F::senal, 6, "abort: un assert que no se cumplió o un error que vio la biblioteca"},
        {F::senal, 4, "una instrucción que el procesador no acepta"},
        {F::senal, 9, "lo paró otro proceso, quizá por quedarse sin memoria"},
        {F::senal, 24,
         "gastó el tiempo de procesador que tiene (--cpu): calcula sin parar, quizá "
         "en un bucle que no termina"},
        {F::excepcion, 0xC0000005UL, "un acceso a memoria que no es del programa"},
        {F::excepcion, 0xC0000017UL, "se quedó sin memoria"},
        {F::excepcion, 0xC0000094UL, "una división entera entre cero"},
        {F::excepcion, 0xC0000095UL, "un desbordamiento de un entero"},
        {F::excepcion, 0xC00000FDUL, "la pila se llenó, quizá por una recursión sin fin"},
        {F::excepcion, 0xC0000409UL, "el programa se detuvo a sí mismo al ver un error"},
        {F::excepcion, 0xC000001DUL, "una instrucción que el procesador no acepta"},
        {F::excepcion, kSinDll, "Windows no encontró una DLL que el programa necesita"},
    };
    const auto* c = std::find_if(std::begin(kCausas), std::end(kCausas), [&](const Causa& x) {
        return x.fin == fin && x.codigo == codigo;
    });
    return c != std::end(kCausas) ? c->texto : std::string_view{};
}

// SIGXCPU before the first wait for input: the limit counts from that wait, and the start has
// kCpuDeArranque more.
std::string aunSinPreguntar() {
    return "; aún no había pedido nada, y para arrancar tenía " +
           std::to_string(kCpuDeArranque.count() / 1000) + " s más que --cpu";
}

std::string conCausa(const std::string& texto, Resultado::Fin fin, unsigned long codigo) {
    const std::string_view porQue = causa(fin, codigo);
    return porQue.empty() ? texto : texto + ": " + std::string(porQue);
}

// A prompt shown in time but for its last blank.
std::string preguntaSinBlanco(const Juicio& j) {
    const std::string& fin = j.sinBlanco.value_or("");
    return "la pregunta está antes de la línea " + std::to_string(j.sinPregunta.value_or(0) + 1) +
           " de la entrada, pero le falta el blanco del final: termina en «" +
           visible(fin.substr(0, fin.find_last_not_of(' ') + 1)) + "» y no en «" + visible(fin) +
           "»";
}

std::string preguntaTarde(const Juicio& j) {
    return "esperó la línea " + std::to_string(j.sinPregunta.value_or(0) + 1) +
           " de la entrada sin haber mostrado antes su pregunta" +
           (j.tarde ? " entera: «" + visible(*j.tarde) + "» salió después" : "");
}

// The kind of the fault, for its credit: only form when every fault is in how the output is
// written (a prompt without its last blank is one), late when a prompt came after its read and
// the output is right but for its form; else another.
Diferencia diferenciaDe(const Juicio& j) {
    if (j.paso()) {
        return Diferencia::ninguna;
    }
    const bool otra = std::any_of(j.faltas.begin(), j.faltas.end(), [](Falta f) {
        return f != Falta::salida && f != Falta::pregunta;
    });
    if (otra || (j.tiene(Falta::salida) && !j.escritura.soloForma())) {
        return Diferencia::distinta;
    }
    return j.tiene(Falta::pregunta) && !j.sinBlanco ? Diferencia::tarde : Diferencia::forma;
}

}  // namespace

const std::string& laMasCercana(const Esperado& e, const std::string& salida) {
    auto distancia = [&](const std::string& t) {
        return t.size() > salida.size() ? t.size() - salida.size() : salida.size() - t.size();
    };
    return e.salidaOculta && distancia(*e.salidaOculta) < distancia(e.salida) ? *e.salidaOculta
                                                                              : e.salida;
}

Resultado comoSeVe(const Resultado& r) {
    if (!r.pausasCiertas || r.error.empty()) {
        return r;
    }
    Resultado v = r;
    v.salida.clear();
    v.error.clear();
    std::size_t salida = 0, error = 0;
    for (std::size_t k = 0; k < r.pausas.size(); ++k) {
        v.salida.append(r.salida, salida, r.pausas[k] - salida);
        v.salida.append(r.error, error, r.erroresEnPausa[k] - error);
        salida = r.pausas[k];
        error = r.erroresEnPausa[k];
        v.pausas[k] = v.salida.size();
    }
    v.salida.append(r.salida, salida);
    v.error.append(r.error, error);
    // What moved from one stream to the other arrived on the other.
    const std::size_t movido = v.salida.size() - r.salida.size();
    v.llegados = r.llegados + movido;
    v.llegadosError = r.llegadosError - movido;
    return v;
}

bool terminoMal(const Resultado& r, int /*estado*/) {
    return r.fin != Resultado::Fin::normal || !r.error.empty();
}

bool Juicio::tiene(Falta f) const {
    return std::find(faltas.begin(), faltas.end(), f) != faltas.end();
}

Juicio juzgar(const Esperado& esperado, int estado, const Resultado& r, bool exacto) {
    Juicio j;
    if (!comoSeEspera(esperado, r.salida)) {
        if (!exacto && esperado.forma && tieneLaForma(*esperado.forma, r.salida)) {
            j.enForma = true;
        } else {
            j.faltas.push_back(Falta::salida);
            if (!exacto) {
                j.forma = esperado.forma;
            }
        }
    }
    using Fin = Resultado::Fin;
    switch (r.fin) {
        case Fin::tiempo:
            j.faltas.push_back(Falta::tiempo);
            break;
        case Fin::pausaTrasElFin:
            j.faltas.push_back(Falta::trasElFin);
            break;
        case Fin::salidaTrasElFin:
            j.faltas.push_back(Falta::sinCallar);
            break;
        case Fin::senal:
            j.faltas.push_back(Falta::senal);
            break;
        case Fin::excepcion:
            j.faltas.push_back(Falta::excepcion);
            break;
        case Fin::normal:
            if (r.codigo != static_cast<unsigned long>(estado)) {
                j.faltas.push_back(Falta::estado);
            }
            break;
    }
    if (!r.error.empty()) {
        j.faltas.push_back(Falta::salidaError);
    }
    if (const auto falta = sinPregunta(esperado, r)) {
        j.sinPregunta = falta->first;
        j.tarde = falta->second;
        if (!j.tarde) {
            const std::size_t hasta = std::min(r.pausas[falta->first], r.salida.size());
            j.sinBlanco =
                finSinBlanco(std::string_view(r.salida).substr(0, hasta), esperado.finesDePregunta);
        }
        j.faltas.push_back(Falta::pregunta);
    }
    if (pausoDeMas(esperado, r)) {
        j.faltas.push_back(preguntoDeMas(esperado, r) ? Falta::sinRespuesta : Falta::masEntrada);
    }
    if (j.tiene(Falta::salida)) {
        j.escritura = comoDifiere(laMasCercana(esperado, r.salida), r.salida);
    }
    j.diferencia = diferenciaDe(j);
    return j;
}

std::pair<Resultado, Juicio> juzgarComoSeVe(const Esperado& esperado, int estado, Resultado r,
                                            bool exacto) {
    Juicio j = juzgar(esperado, estado, r, exacto);
    if (!j.paso() && !r.error.empty()) {
        Resultado visto = comoSeVe(r);
        Juicio otro = juzgar(esperado, estado, visto, exacto);
        if (otro.paso() || (j.sinPregunta && !otro.sinPregunta) ||
            (j.tiene(Falta::salida) && visto.error.empty())) {
            return {std::move(visto), std::move(otro)};
        }
    }
    return {std::move(r), std::move(j)};
}

std::string porLaMemoria(const Resultado& r, std::size_t mib) {
    if (mib == 0) {
        return "";
    }
    const std::string limite = std::to_string(mib) + " MiB (--memoria)";
    if (r.error.find("MemoryError") != std::string::npos ||
        r.error.find("std::bad_alloc") != std::string::npos) {
        return "se quedó sin memoria: llegó al límite de " + limite;
    }
    // SIGSEGV, SIGBUS, SIGABRT; an access violation on Windows.
    const bool choque =
        (r.fin == Resultado::Fin::senal && (r.codigo == 11 || r.codigo == 7 || r.codigo == 6)) ||
        (r.fin == Resultado::Fin::excepcion && r.codigo == 0xC0000005UL);
    return choque ? "si pedía mucha memoria, quizá llegó al límite de " + limite +
                        ": entonces malloc da NULL y new lanza std::bad_alloc"
                  : "";
}

std::string porLasDlls(const Resultado& r, const std::vector<std::string>& faltan) {
    if (r.fin != Resultado::Fin::excepcion || r.codigo != kSinDll || faltan.empty()) {
        return "";
    }
    std::string cuales;
    for (std::size_t i = 0; i < faltan.size(); ++i) {
        cuales += (i == 0 ? "" : i + 1 == faltan.size() ? " y " : ", ") + visible(faltan[i]);
    }
    return "le falta" + std::string(faltan.size() == 1 ? " " : "n ") + cuales + ": cópiala" +
           (faltan.size() == 1 ? "" : "s") +
           " junto al programa (está en la carpeta bin de MinGW) o compílalo con -static, que "
           "la mete en el ejecutable";
}

std::string enPalabras(const Juicio& j, const Resultado& r, int estado,
                       std::chrono::milliseconds limite, std::optional<Falta> sin) {
    std::string texto;
    for (const Falta f : j.faltas) {
        if (f == sin) {
            continue;
        }
        std::string esta;
        switch (f) {
            case Falta::salida:
                esta = j.escritura.soloForma() ? "la salida " + formaEnPalabras(j.escritura)
                       : j.forma ? "la salida es distinta, también en su forma: " + forma(*j.forma)
                                 : "la salida es distinta";
                break;
            case Falta::tiempo:
                esta = "no terminó en " + segundosEnPalabras(limite) + " s";
                // With no console of its own, a read of the keyboard that its imports did
                // not show waits for ever (its prompt may be held in a buffer, so whatever it
                // showed).
                if (!pausasVisibles() && !r.consola) {
                    esta +=
                        " (si lee el teclado por su cuenta, como msvcrt.getch() en Python, aquí "
                        "nada le llega: lee de la entrada)";
                }
                break;
            case Falta::trasElFin:
                esta = "siguió esperando entrada después del final (tecleado el final " +
                       std::to_string(kFinesDeEntrada) + " veces)";
                break;
            case Falta::sinCallar:
                esta =
                    "siguió escribiendo después del final de su entrada: se paró cuando su salida "
                    "ya no podía ser la esperada";
                break;
            case Falta::senal:
                esta = conCausa("terminó por la señal " + (r.nombre.empty() ? "" : r.nombre + " ") +
                                    "(" + std::to_string(r.codigo) + ")",
                                r.fin, r.codigo);
                if (r.codigo == 24 && r.pausas.empty()) {
                    esta += aunSinPreguntar();
                }
                break;
            case Falta::excepcion:
                esta =
                    conCausa("terminó por la excepción " + hexadecimal(r.codigo), r.fin, r.codigo);
                break;
            case Falta::estado:
                esta = "terminó con el estado " + std::to_string(r.codigo) + "; se esperaba " +
                       std::to_string(estado);
                break;
            case Falta::salidaError:
                esta = "escribió en la salida de error";
                break;
            case Falta::pregunta:
                esta = j.sinBlanco ? preguntaSinBlanco(j) : preguntaTarde(j);
                break;
            case Falta::masEntrada:
                esta =
                    "esperó más entrada de la que pide el ejercicio (respondió solo al "
                    "acabarse la entrada, y quien teclea no la acaba)";
                break;
            case Falta::sinRespuesta:
                esta = "la entrada se acabó antes de la última pregunta del programa";
                break;
        }
        texto += (texto.empty() ? "" : "; ") + esta;
    }
    return texto;
}

}  // namespace comprobar
