#include "juicio/recuento.h"

#include <algorithm>
#include <array>

#include "utf8.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// Only 1 takes the singular: 0 gives "0 casos".
std::string plural(std::size_t n, std::string_view uno, std::string_view varios) {
    return std::to_string(n) + " " + std::string(n == 1 ? uno : varios);
}

// What the case's tags test, in words.
std::string queEtiquetas(const Caso& caso, const Tabla& tabla) {
    std::string r;
    for (const auto& etiqueta : caso.etiquetas) {
        // A tag with no value in the table adds an empty text rather than failing.
        r += (r.empty() ? "" : "; ") + visible(valorDe(tabla.etiquetas, etiqueta).value_or(""));
    }
    return r;
}

// How to show a whole prompt before the read, in each language: each item cut at blanks.
constexpr std::string_view kPistaDePregunta[] = {
    "la pregunta entera se escribe antes de leer su respuesta, y sale en el acto:",
    "- en C, el printf antes del scanf; si no sale, fflush(stdout) tras el printf;",
    "- en C++, cout << ... antes del cin, y << flush (o << endl) al final de la pregunta si no "
    "sale: cin.tie(nullptr) hace que leer ya no vacíe cout, y con sync_with_stdio(false) lo que "
    "va tras el último endl se queda sin mostrar;",
    "- en Python, input(\"> \"), o print(..., end=\"\", flush=True) antes de leer.",
};

// How to answer each line as it comes.
constexpr std::string_view kPistaDeEntrada =
    "se lee cada respuesta cuando llega y se contesta en el acto: en Python, input() o "
    "sys.stdin.readline(), no sys.stdin.read() ni un bucle hasta el fin de la entrada; en C y "
    "C++, scanf, fgets, cin o getline, sin esperar a EOF.";

// A hint in the details: indented by four, an item of a list by two more after its first line.
std::string pista(std::string_view texto) {
    return partido("    " + std::string(texto), texto.starts_with("- ") ? "      " : "    ");
}

// What a counted case's tags test, and how to set it apart: a learner whose course reads in
// another way than the tag's (lines rather than scanf) learns why it failed and what to do.
std::string queApartar(const Caso& caso, const Tabla& tabla) {
    std::string sin;
    for (const auto& etiqueta : caso.etiquetas) {
        sin += (sin.empty() ? "--sin " : " --sin ") + visible(etiqueta);
    }
    return "; este caso prueba " + queEtiquetas(caso, tabla) + " (" + sin + " lo aparta)";
}

// When all that was expected came, and more that asks for a key, before it (a runtime that
// holds its output until exit) or after it, it is a pause the program makes at its end, as
// system("pause") does on Windows: nobody presses that key here.
std::string pistaDeLoQueSobra(std::string_view esperada, std::string_view recibida) {
    const auto donde = recibida.find(esperada);
    if (donde == std::string_view::npos || recibida.size() == esperada.size()) {
        return {};
    }
    const std::string sobra = std::string(recibida.substr(0, donde)) +
                              std::string(recibida.substr(donde + esperada.size()));
    const bool pausa =
        sobra.find("key") != std::string::npos || sobra.find("tecla") != std::string::npos;
    return pausa ? pista(
                       "además de la salida esperada pide una tecla, como hace "
                       "system(\"pause\"): quítalo (comprobar no pulsa teclas, y la pausa sale "
                       "en la salida)")
                 : std::string();
}

// The number around offset `i` of `texto`: its digits and the comma or point among them.
std::string numeroEn(std::string_view texto, std::size_t i) {
    auto es = [](char c) { return (c >= '0' && c <= '9') || c == ',' || c == '.'; };
    std::size_t desde = i, hasta = i;
    while (desde > 0 && es(texto[desde - 1])) {
        --desde;
    }
    while (hasta < texto.size() && es(texto[hasta])) {
        ++hasta;
    }
    return std::string(texto.substr(desde, hasta - desde));
}

// When the output is the expected one but for how it is written, what made it so: a source
// saved as Windows-1252, a locale that writes a decimal comma.
std::string pistaDeLaEscritura(std::string_view esperada, std::string_view recibida) {
    const Escritura e = comoDifiere(esperada, recibida);
    if ((e.rasgos & kCodificacion) != 0) {
        return pista(std::string(e.rasgos == kCodificacion ? "solo difiere" : "difiere") +
                     " la codificación: el programa escribe en Latin-1 / Windows-1252, no en "
                     "UTF-8 (un byte \\xE1 por «á»). Guarda el archivo fuente como UTF-8 (en el "
                     "editor, «Guardar con codificación» o «Codificación: UTF-8») y vuelve a "
                     "compilarlo.");
    }
    if (e.comaDecimal) {
        const std::size_t i = primeraDiferencia(esperada, recibida);
        return pista("solo difiere la coma decimal: escribe «" + numeroEn(recibida, i) +
                     "» donde va «" + numeroEn(esperada, i) +
                     "». Así escribe printf tras setlocale(LC_ALL, \"\") o con un idioma "
                     "español: quita ese setlocale, o pon setlocale(LC_NUMERIC, \"C\") después.");
    }
    return {};
}

}  // namespace

// The order of the tests is the rule: a tag in `sin` sets the case apart even under `estricto`;
// `estricto` then counts all the others, choices included; and a case that is both of C and a
// choice is taken as of C.
Peso peso(const Caso& caso, const Tabla& tabla, Lenguaje lenguaje, bool estricto,
          const std::vector<std::string>& sin) {
    const bool apartado = std::any_of(caso.etiquetas.begin(), caso.etiquetas.end(), [&](auto& e) {
        return std::find(sin.begin(), sin.end(), e) != sin.end();
    });
    if (apartado) {
        return Peso::apartado;
    }
    if (estricto) {
        return Peso::contado;
    }
    // One tag that does not count in this language is enough, whatever the other tags are.
    if (std::any_of(caso.etiquetas.begin(), caso.etiquetas.end(),
                    [&](const std::string& e) { return !cuentaEn(tabla, e, lenguaje); })) {
        return Peso::deC;
    }
    return caso.eleccion ? Peso::eleccion : Peso::contado;
}

std::size_t cuentanPara(const Tabla& tabla, Lenguaje lenguaje, bool estricto,
                        const std::vector<std::string>& sin, Sistema sistema) {
    return static_cast<std::size_t>(
        std::count_if(tabla.casos.begin(), tabla.casos.end(), [&](const Caso& c) {
            // A case tied to one system is left out on the other before its weight is asked.
            return (!c.solo || *c.solo == sistema) &&
                   peso(c, tabla, lenguaje, estricto, sin) == Peso::contado;
        }));
}

bool apartaAlguno(const Tabla& tabla, Lenguaje lenguaje) {
    // Asked with `estricto` false, since peso never answers deC under it.
    return std::any_of(tabla.casos.begin(), tabla.casos.end(),
                       [&](const Caso& c) { return peso(c, tabla, lenguaje, false) == Peso::deC; });
}

std::string_view marca(Veredicto v) {
    // In the enum's order.
    static constexpr std::array<std::string_view, 5> kMarcas = {"[bien]", "[MAL]", "[elección]",
                                                                "[de C]", "[aparte]"};
    static_assert(static_cast<std::size_t>(Veredicto::aparte) + 1 == kMarcas.size());
    const auto i = static_cast<std::size_t>(v);
    return i < kMarcas.size() ? kMarcas[i] : kMarcas[1];
}

Anotacion anotar(const Caso& caso, const Tabla& tabla, Peso p, const Juicio& j, const Resultado& r,
                 std::chrono::milliseconds limite, bool mal, Recuento& recuento) {
    const std::string nombre = visible(caso.nombre);
    switch (p) {
        case Peso::deC:
        case Peso::apartado: {
            ++(p == Peso::deC ? recuento.deC : recuento.apartados);
            if (mal && p == Peso::apartado) {
                // Its output does not count; a crash does, whatever the case tests.
                ++recuento.apartadosMal;
                return {Veredicto::mal, nombre + ": " +
                                            enPalabras(j, r, caso.estado, limite, Falta::salida) +
                                            " (prueba " + queEtiquetas(caso, tabla) +
                                            " y su salida no cuenta, pero no puede terminar así)"};
            }
            // A case of another language's counts in no way, its ending included: it is shaped
            // for what the program's language does not do (fewer lines than questions, for
            // scanf). Its output's shape is nothing to mend.
            Juicio dicho = j;
            dicho.forma.reset();
            return {
                p == Peso::deC ? Veredicto::deC : Veredicto::aparte,
                nombre + ": " +
                    (j.paso() ? std::string("igual") : enPalabras(dicho, r, caso.estado, limite)) +
                    "; prueba " + queEtiquetas(caso, tabla) + "; no cuenta"};
        }
        case Peso::eleccion: {
            ++recuento.elecciones;
            const std::string eleccion = visible(caso.eleccion.value_or(""));
            if (mal) {
                ++recuento.eleccionesMal;
                // A chosen output that differs is no fault: only the rest is said.
                return {Veredicto::mal, nombre + ": " +
                                            enPalabras(j, r, caso.estado, limite, Falta::salida) +
                                            " (lo que escriba aquí lo eliges tú, " + eleccion +
                                            ", pero no puede terminar así)"};
            }
            return {Veredicto::eleccion,
                    nombre + ": " + (j.paso() ? std::string("igual") : std::string("distinta")) +
                        "; depende de una elección (" + eleccion + "); no cuenta"};
        }
        case Peso::contado:
            break;
    }
    ++recuento.contados;
    if (j.paso()) {
        ++recuento.bien;
        return {
            Veredicto::bien,
            nombre + (j.enForma ? ": la historia tiene la forma pedida, con frases propias" : "")};
    }
    return {Veredicto::mal,
            nombre + ": " + enPalabras(j, r, caso.estado, limite) +
                (caso.etiquetas.empty() ? "" : queApartar(caso, tabla)),
            j.diferencia};
}

std::string resumen(const Recuento& c, Sistema sistema) {
    // A learner who reads only its start learns first that something failed.
    std::string r;
    if (c.fallos() > 0) {
        std::vector<std::string> partes;
        // The subtraction is unsigned and relies on bien being at most contados, as anotar keeps
        // it.
        if (c.contados > c.bien) {
            partes.push_back(plural(c.contados - c.bien, "caso falla", "casos fallan"));
        }
        if (c.eleccionesMal > 0) {
            partes.push_back(
                plural(c.eleccionesMal, "elección terminó mal", "elecciones terminaron mal"));
        }
        if (c.apartadosMal > 0) {
            partes.push_back(plural(c.apartadosMal, "caso apartado terminó mal",
                                    "casos apartados terminaron mal"));
        }
        r = "MAL: ";
        // Commas between the parts and " y " before the last: "MAL: 2 casos fallan, 1 elección
        // terminó mal y 1 caso apartado terminó mal; ". A single part gets neither.
        for (std::size_t i = 0; i < partes.size(); ++i) {
            r += (i == 0 ? "" : i + 1 == partes.size() ? " y " : ", ") + partes[i];
        }
        r += "; ";
    }
    // The noun and the adjective follow the total, not the passes: "1 de 3 casos iguales", "0 de 1
    // caso igual".
    r += std::to_string(c.bien) + " de " + plural(c.contados, "caso", "casos") +
         (c.contados == 1 ? " igual" : " iguales");
    // Choices that ended badly are in this number too, besides being named at the start.
    if (c.elecciones > 0) {
        r += "; " + plural(c.elecciones, "depende de una elección y no cuenta",
                           "dependen de una elección y no cuentan");
    }
    if (c.deC > 0) {
        r += "; " + plural(c.deC, "prueba algo propio de C y no cuenta",
                           "prueban algo propio de C y no cuentan");
    }
    if (c.apartados > 0) {
        r += "; " + plural(c.apartados, "se aparta con --sin y no cuenta",
                           "se apartan con --sin y no cuentan");
    }
    if (c.ajenos > 0) {
        // `sistema` is the one the run is on, so the cases left out belong to the other.
        const Sistema otro = sistema == Sistema::linux ? Sistema::windows : Sistema::linux;
        r += "; " + std::to_string(c.ajenos) + (c.ajenos == 1 ? " es" : " son") + " solo de " +
             std::string(nombreDelSistema(otro));
    }
    return r;
}

std::string detalles(const Esperado& e, const Resultado& r, const Juicio& j) {
    std::string entrada;
    for (const auto& l : e.lineas) {
        entrada += l;
    }
    std::string texto =
        "    entrada: " + (entrada.empty() ? std::string("(ninguna)") : visibleCorto(entrada)) +
        "\n";
    if (j.tiene(Falta::salida)) {
        const std::string& contra = laMasCercana(e, r.salida);
        const std::string d = diferencias(contra, r.salida, r.llegados);
        for (std::size_t i = 0; i < d.size();) {
            const auto fin = d.find('\n', i);
            texto += "    " + d.substr(i, fin - i) + "\n";
            i = fin + 1;
        }
        texto += pistaDeLoQueSobra(contra, r.salida);
        texto += pistaDeLaEscritura(contra, r.salida);
    }
    if (j.sinPregunta) {
        const std::size_t k = *j.sinPregunta;
        const std::size_t hasta = std::min(r.pausas[k], r.salida.size());
        texto +=
            partido("    al esperar la línea " + std::to_string(k + 1) + " («" +
                        visibleCorto(e.lineas[k]) + "») había mostrado " + std::to_string(hasta) +
                        " bytes: «" + visibleCorto(std::string_view(r.salida).substr(0, hasta)) +
                        "»" + (j.tarde ? "; «" + visibleCorto(*j.tarde) + "» salió después" : ""),
                    "      ");
        texto += std::string("    ") +
                 (j.tiene(Falta::salida) ? "además, la salida es distinta"
                                         : "el resto está bien: la salida entera es la esperada") +
                 "\n";
        if (j.sinBlanco) {
            texto += pista("la pregunta se escribe entera, con su blanco al final: «" +
                           visible(*j.sinBlanco) + "»");
        } else {
            for (const auto item : kPistaDePregunta) {
                texto += pista(item);
            }
        }
    }
    // A tagged case's input is shaped for what its tag tests, not for a reader of all of it.
    if (j.tiene(Falta::masEntrada) && e.etiquetas.empty()) {
        texto += pista(kPistaDeEntrada);
    }
    if (!r.error.empty()) {
        texto += "    salida de error: " + visibleCorto(r.error, r.llegadosError) + "\n";
    }
    return texto;
}

}  // namespace comprobar
