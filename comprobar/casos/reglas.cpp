/*
 * Turns a case into the exact text to type and to expect on one system, and judges output against
 * it. esperado fills in the account, converts to the system's spelling, and then derives the
 * variant for a hidden answer from the converted output. comoSeEspera compares a whole output with
 * both variants, while salidaPosible gives limits past which no output can match.
 */
#include "casos/reglas.h"

#include <algorithm>

namespace comprobar {

std::string reemplazar(std::string texto, std::string_view viejo, std::string_view nuevo) {
    // The search resumes after the text put in, so a `nuevo` that holds `viejo`, as "\r\n" holds
    // "\n", is not replaced again.
    for (auto i = texto.find(viejo); i != std::string::npos;
         i = texto.find(viejo, i + nuevo.size())) {
        texto.replace(i, viejo.size(), nuevo);
    }
    return texto;
}

namespace {

// Windows' C runtime writes each line end as CR LF and reads a typed CR LF as one.
std::string paraEntrada(std::string texto, Sistema sistema) {
    return sistema == Sistema::windows ? reemplazar(std::move(texto), "\n", "\r\n") : texto;
}

std::string paraSalida(std::string texto, Sistema sistema) {
    return sistema == Sistema::windows
               ? reemplazar(reemplazar(std::move(texto), "\n", "\r\n"), "-nan", "-nan(ind)")
               : texto;
}

std::string rellenar(std::string texto, const Pares& cuenta, const Pares& propia) {
    // Only fields named by the case's own account are filled in; a field found in `cuenta` alone
    // is ignored, and its braces stay as text.
    for (const auto& [campo, valor] : propia) {
        texto = reemplazar(std::move(texto), std::string("{").append(campo).append("}"),
                           valorDe(cuenta, campo).value_or(valor));
    }
    return texto;
}

}  // namespace

Esperado esperado(const Caso& caso, const Pares& cuenta, Sistema sistema) {
    Esperado r;
    const std::string entrada = paraEntrada(rellenar(caso.entrada, cuenta, caso.cuenta), sistema);
    // "a\nb" gives "a\n" and "b": a last line without a line end stays without one, and empty
    // input gives no lines.
    for (std::size_t i = 0; i < entrada.size();) {
        const auto fin = entrada.find('\n', i);
        const auto largo = fin == std::string::npos ? entrada.size() - i : fin + 1 - i;
        r.lineas.push_back(entrada.substr(i, largo));
        i += largo;
    }
    r.salida = paraSalida(rellenar(caso.salida, cuenta, caso.cuenta), sistema);
    r.preguntas = !caso.sinPreguntas;
    r.finDeEntrada = caso.finDeEntrada;
    r.etiquetas = caso.etiquetas;
    if (caso.oculta) {
        const std::string pregunta = paraSalida(*caso.oculta, sistema);
        r.salidaOculta = reemplazar(r.salida, pregunta, pregunta + paraSalida("\n", sistema));
        r.preguntaOculta = pregunta;
    }
    if (caso.forma) {
        Forma f;
        f.prefijo = paraSalida(rellenar(caso.forma->prefijo, cuenta, caso.cuenta), sistema);
        for (const auto& h : caso.forma->huecos) {
            f.huecos.push_back(rellenar(h, cuenta, caso.cuenta));
        }
        f.final = paraSalida(caso.forma->final, sistema);
        r.forma = std::move(f);
    }
    return r;
}

bool comoSeEspera(const Esperado& e, const std::string& salida) {
    if (salida == e.salida || salida == e.salidaOculta) {
        return true;
    }
    // An empty prompt would match at the same place for ever in the loop below.
    if (!e.preguntaOculta || e.preguntaOculta->empty()) {
        return false;
    }
    std::string sinMascaras = salida;
    const std::string& pregunta = *e.preguntaOculta;
    for (auto i = sinMascaras.find(pregunta); i != std::string::npos;
         i = sinMascaras.find(pregunta, i)) {
        i += pregunta.size();
        const auto fin = sinMascaras.find_first_not_of('*', i);
        // With the prompt "Clave: ", "Clave: ***\n" becomes "Clave: \n"; asterisks that run to the
        // end of the output are all cut.
        sinMascaras.erase(i, (fin == std::string::npos ? sinMascaras.size() : fin) - i);
    }
    return sinMascaras == e.salida || sinMascaras == e.salidaOculta;
}

SalidaPosible salidaPosible(const Esperado& e, bool exacto) {
    const auto lineas = [](std::string_view texto) {
        return static_cast<std::size_t>(std::count(texto.begin(), texto.end(), '\n'));
    };
    std::size_t bytes = e.salida.size(), fines = lineas(e.salida);
    if (e.salidaOculta) {
        bytes = std::max(bytes, e.salidaOculta->size());
        fines = std::max(fines, lineas(*e.salidaOculta));
    }
    const bool conForma = e.forma && !exacto;
    if (conForma) {
        // Its one line of the program's own holds no line end.
        fines = std::max(fines, lineas(e.forma->prefijo) + lineas(e.forma->final));
    }
    SalidaPosible r;
    // With 3 line ends in e.salida and 4 in e.salidaOculta, the limit is 4 + 1024 = 1028.
    r.lineas = fines + kLineasDeMas;
    // Masking asterisks and a shape's free line can be of any length, so in those cases r.bytes
    // keeps its SIZE_MAX.
    if (!conForma && (!e.preguntaOculta || e.preguntaOculta->empty())) {
        r.bytes = bytes + kBytesDeMas;
    }
    return r;
}

bool enBlanco(std::string_view linea) {
    // An empty `linea` counts as blank too.
    return linea.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

}  // namespace comprobar
