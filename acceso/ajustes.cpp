#include "ajustes.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "archivo.h"
#include "hash.h"
#include "utf8.h"

namespace acceso {

namespace {

// A settings file is a few lines; anything much larger is not one.
constexpr std::size_t kLimiteArchivo = std::size_t{64} * 1024;

constexpr bool esBlanco(char c) { return c == ' ' || c == '\t'; }

std::string_view recortar(std::string_view s) {
    while (!s.empty() && esBlanco(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && esBlanco(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// The settings a file holds, in the order a missing one is reported, each with how its value
// is checked and kept: `tomar` stores it in the account, or says why it cannot.
struct Ajuste {
    std::string_view nombre;
    // cppcheck-suppress unusedStructMember ; called through the table, in leerAjustes
    std::string (*tomar)(std::string_view valor, Ajustes& destino);
};

std::string tomarUsuario(std::string_view valor, Ajustes& destino) {
    if (const auto problema = problemaDeUsuario(valor); !problema.empty()) {
        return "el usuario " + std::string(problema);
    }
    destino.usuario = valor;
    return {};
}

// Kept parsed too, so the hash is read once.
std::string tomarClave(std::string_view valor, Ajustes& destino) {
    auto leido = leerHash(valor);
    if (!leido.problema.empty()) {
        return leido.problema;
    }
    destino.clave = valor;
    destino.hash = std::move(leido.valor);
    return {};
}

constexpr Ajuste kAjustes[] = {{"usuario", tomarUsuario}, {"clave", tomarClave}};

// "usuario y clave": the names of kAjustes, for a message.
std::string nombresDeAjustes() {
    std::string nombres;
    for (const Ajuste& a : kAjustes) {
        nombres += nombres.empty() ? "" : " y ";
        nombres += a.nombre;
    }
    return nombres;
}

// Takes the next line of `texto` into `linea`, without its LF or CR LF; false when none is left.
bool tomarLinea(std::string_view& texto, std::string_view& linea) {
    if (texto.empty()) {
        return false;
    }
    const auto fin = texto.find('\n');
    linea = texto.substr(0, fin);
    texto.remove_prefix(fin == std::string_view::npos ? texto.size() : fin + 1);
    if (linea.ends_with('\r')) {
        linea.remove_suffix(1);
    }
    return true;
}

std::string enLinea(std::size_t numero, std::string_view problema) {
    return "línea " + std::to_string(numero) + ": " + std::string(problema);
}

// Characters a terminal shows as nothing, or that reorder or break what follows: bidirectional
// marks, embeddings, overrides and isolates, the line and paragraph separators, zero-width
// spaces and joiners, the soft hyphen, the byte order mark and the other invisible formats.
constexpr bool esInvisible(char32_t p) {
    return p == 0x00AD || p == 0x061C || p == 0x180E || (p >= 0x200B && p <= 0x200F) ||
           (p >= 0x2028 && p <= 0x202E) || (p >= 0x2060 && p <= 0x206F) || p == 0xFEFF ||
           (p >= 0xFFF9 && p <= 0xFFFB);
}

// The length of what `s` starts with when it is not to be shown as it is: a control character,
// an invisible one, or a byte that is not part of well-formed UTF-8; else 0.
std::size_t largoOculto(std::string_view s) {
    if (const std::size_t control = cimientos::largoControl(s); control != 0) {
        return control;
    }
    const std::size_t largo = cimientos::largoUtf8(s);
    if (largo == 0) {
        return s.empty() ? 0 : 1;
    }
    return largo > 1 && esInvisible(cimientos::puntoUtf8(s, largo)) ? largo : 0;
}

std::string_view textoDeLectura(Lectura lectura) {
    switch (lectura) {
        case Lectura::falta:
            return "el archivo no existe";
        case Lectura::prohibida:
            return "no hay permiso para leer el archivo";
        case Lectura::bucle:
            return "los enlaces simbólicos de la ruta forman un bucle";
        case Lectura::noNormal:
            return "no es un archivo normal";
        case Lectura::bien:
        case Lectura::grande:
        case Lectura::ilegible:
            break;
    }
    return "no se puede leer el archivo";
}

}  // namespace

std::string_view problemaDePalabra(std::string_view palabra) {
    if (palabra.empty()) {
        return "está vacío";
    }
    if (palabra.size() > kLargoMaximo) {
        static const std::string kLarga = "tiene más de " + std::to_string(kLargoMaximo) + " bytes";
        return kLarga;
    }
    if (std::any_of(palabra.begin(), palabra.end(), [](char c) {
            const auto b = static_cast<unsigned char>(c);
            return b <= 0x20 || b == 0x7F;
        })) {
        return "tiene blancos o bytes de control";
    }
    return {};
}

std::string_view problemaDeUsuario(std::string_view usuario) {
    if (const auto problema = problemaDePalabra(usuario); !problema.empty()) {
        return problema;
    }
    if (!cimientos::esUtf8(usuario)) {
        return "no es texto UTF-8";
    }
    // So that a name shown in a message is the name read, and no two names look alike.
    for (std::string_view resto = usuario; !resto.empty();
         resto.remove_prefix(std::max<std::size_t>(cimientos::largoUtf8(resto), 1))) {
        if (largoOculto(resto) != 0) {
            return "tiene caracteres de control o invisibles";
        }
    }
    return {};
}

std::string problemaDeClaveNueva(std::string_view clave) {
    if (clave.empty()) {
        return "está vacía";
    }
    if (const auto problema = problemaDePalabra(clave); !problema.empty()) {
        return std::string(problema);
    }
    if (clave.size() < kLargoMinimoClaveNueva) {
        return "tiene menos de " + std::to_string(kLargoMinimoClaveNueva) + " bytes";
    }
    return {};
}

std::string visible(std::string_view texto) {
    std::string r;
    while (!texto.empty()) {
        const std::size_t oculto = largoOculto(texto);
        for (std::size_t k = 0; k < oculto; ++k) {
            cimientos::escaparHex(r, static_cast<unsigned char>(texto[k]));
        }
        if (oculto == 0) {
            r += texto[0];
        }
        texto.remove_prefix(std::max<std::size_t>(oculto, 1));
    }
    return r;
}

std::string textoDeRevision(const Revision& revision) {
    const std::string carpeta = revision.propia
                                    ? "la carpeta del archivo"
                                    : "la carpeta \"" + visible(revision.carpeta) + "\"";
    switch (revision.riesgo) {
        case Riesgo::inseguro:
            return "otros usuarios pueden modificar el archivo";
        case Riesgo::ajeno:
            return "el archivo es de otro usuario, que puede cambiarlo";
        case Riesgo::carpetaInsegura:
            return "otros usuarios pueden modificar " + carpeta;
        case Riesgo::carpetaAjena:
            return carpeta + " es de otro usuario, que puede cambiar lo que guarda";
        case Riesgo::ninguno:
            break;
    }
    return std::string(textoDeLectura(revision.lectura));
}

std::string textoDeAjustes(const Ajustes& ajustes) {
    return "usuario = " + ajustes.usuario + "\nclave = " + ajustes.clave + "\n";
}

Leido<Ajustes> leerAjustes(std::string_view texto) {
    Leido<Ajustes> r;
    if (texto.starts_with("\xEF\xBB\xBF")) {
        texto.remove_prefix(3);
    }
    if (!cimientos::esUtf8(texto)) {
        r.problema = "no es texto UTF-8";
        return r;
    }
    bool visto[std::size(kAjustes)] = {};
    std::size_t numero = 0;
    for (std::string_view linea; tomarLinea(texto, linea);) {
        ++numero;
        linea = recortar(linea);
        if (linea.empty() || linea.front() == '#') {
            continue;
        }
        const auto igual = linea.find('=');
        if (igual == std::string_view::npos) {
            r.problema = enLinea(numero, "falta el signo = entre el nombre y el valor");
            return r;
        }
        const std::string_view nombre = recortar(linea.substr(0, igual));
        const std::string_view valor = recortar(linea.substr(igual + 1));
        const auto* ajuste = std::find_if(std::begin(kAjustes), std::end(kAjustes),
                                          [&](const Ajuste& a) { return a.nombre == nombre; });
        if (ajuste == std::end(kAjustes)) {
            r.problema =
                enLinea(numero, "ajuste desconocido (solo valen " + nombresDeAjustes() + ")");
            return r;
        }
        bool& yaVisto = visto[ajuste - std::begin(kAjustes)];
        const std::string problema = yaVisto ? "el ajuste " + std::string(nombre) + " está repetido"
                                             : ajuste->tomar(valor, r.valor);
        if (!problema.empty()) {
            r.problema = enLinea(numero, problema);
            return r;
        }
        yaVisto = true;
    }
    for (std::size_t i = 0; i < std::size(kAjustes); ++i) {
        if (!visto[i]) {
            r.problema = "falta el ajuste " + std::string(kAjustes[i].nombre);
            return r;
        }
    }
    return r;
}

Leido<Ajustes> cargarAjustes() {
    Leido<Ajustes> r;
    const auto ruta = rutaAjustes();
    if (!ruta) {
        r.problema = "[!] ERROR: No se encuentra la carpeta del programa para leer login.conf.";
        return r;
    }
    const std::string inicio = "[!] ERROR: Configuración \"" + visible(*ruta) + "\": ";
    std::string texto;
    const Revision revision = leerArchivoProtegido(*ruta, kLimiteArchivo, texto);
    if (revision.lectura == Lectura::grande) {
        r.problema =
            inicio + "el archivo pasa de " + std::to_string(kLimiteArchivo / 1024) + " KiB.";
        return r;
    }
    if (!revision.bien()) {
        r.problema = inicio + textoDeRevision(revision) + ".";
        return r;
    }
    r = leerAjustes(texto);
    if (!r.problema.empty()) {
        r.problema = inicio + r.problema + ".";
    }
    return r;
}

}  // namespace acceso
