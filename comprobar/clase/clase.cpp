#include "clase/clase.h"

#include <algorithm>

#include "informe/informe.h"
#include "sistema.h"
#include "sistema/rutas.h"

namespace comprobar {

namespace {

// Letters, not bytes: what a column is as wide as.
std::size_t letras(std::string_view texto) {
    return static_cast<std::size_t>(std::count_if(texto.begin(), texto.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
    }));
}

std::string relleno(const std::string& texto, std::size_t ancho) {
    return texto + std::string(ancho - std::min(ancho, letras(texto)), ' ');
}

}  // namespace

bool escribirArchivo(const std::filesystem::path& ruta, std::string_view contenido,
                     std::string& problema) {
    if (!cimientos::escribirArchivo(enUtf8(ruta), contenido)) {
        problema = "no se pudo escribir «" + visible(enUtf8(ruta)) + "»";
        return false;
    }
    return true;
}

std::string celda(const Entrega& e) {
    switch (e.estado) {
        case Entrega::Estado::noEntregada:
            return "no entregado";
        case Entrega::Estado::noCompila:
            return "no compila";
        case Entrega::Estado::error:
            return "ERROR";
        case Entrega::Estado::comprobada:
            break;
    }
    return std::to_string(e.bien) + "/" + std::to_string(e.cuentan) +
           (e.terminoMal ? " ERROR" : "");
}

std::string tablaDeClase(const Clase& c) {
    // Names as they would read in a terminal, the widest of each column deciding its width.
    std::vector<std::vector<std::string>> filas;
    filas.push_back({"alumno"});
    for (const auto& p : c.programas) {
        filas.back().push_back(visible(p));
    }
    for (const auto& a : c.alumnos) {
        filas.push_back({visible(a.nombre)});
        for (const auto& e : a.entregas) {
            filas.back().push_back(celda(e));
        }
    }
    filas.push_back({"pasan"});
    for (std::size_t i = 0; i < c.programas.size(); ++i) {
        const auto pasan = std::count_if(c.alumnos.begin(), c.alumnos.end(),
                                         [&](const Alumno& a) { return a.entregas[i].paso(); });
        filas.back().push_back(std::to_string(pasan) + " de " + std::to_string(c.alumnos.size()));
    }
    std::vector<std::size_t> anchos(c.programas.size() + 1, 0);
    for (const auto& f : filas) {
        for (std::size_t i = 0; i < f.size(); ++i) {
            anchos[i] = std::max(anchos[i], letras(f[i]));
        }
    }
    std::string r;
    for (const auto& f : filas) {
        std::string linea;
        for (std::size_t i = 0; i < f.size(); ++i) {
            linea += (i == 0 ? "" : "  ") + relleno(f[i], anchos[i]);
        }
        while (!linea.empty() && linea.back() == ' ') {
            linea.pop_back();
        }
        r += linea + "\n";
    }
    return r;
}

}  // namespace comprobar
