// A case table as comprobar reads one from a folder passed around: any bytes, since the file
// may be a stranger's download. Whatever they are, the reader gives a table or says why not,
// naming the file; a table it gives has every name of its cases' folders inside the folder,
// and what comprobar writes of it (--casos-de) reads back as the same cases.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "casos/casos.h"
#include "exigir.h"

namespace {

void exigir(bool cierto, const char* que) { fuzz::exigir(cierto, "case table", que); }

// A folder of this process's own, made once and removed at its end: the reader takes a file,
// named as its program.
class Carpeta {
public:
    Carpeta() {
        std::string plantilla = (std::filesystem::temp_directory_path() / "tablas-XXXXXX").string();
        if (mkdtemp(plantilla.data()) == nullptr) {
            std::abort();
        }
        ruta_ = plantilla;
    }
    Carpeta(const Carpeta&) = delete;
    Carpeta& operator=(const Carpeta&) = delete;
    ~Carpeta() {
        std::error_code e;
        std::filesystem::remove_all(ruta_, e);
    }
    const std::filesystem::path& ruta() const { return ruta_; }

private:
    std::filesystem::path ruta_;
};

const std::filesystem::path& carpeta() {
    static const Carpeta c;
    return c.ruta();
}

std::filesystem::path escribir(std::string_view nombre, std::string_view bytes) {
    auto ruta = carpeta() / nombre;
    std::ofstream(ruta, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return ruta;
}

// A name of the case's folder: relative, and no part of it leaving it.
bool dentro(const std::string& nombre) {
    const std::filesystem::path p(nombre);
    return !nombre.empty() && !p.is_absolute() && !p.has_root_name() &&
           std::none_of(p.begin(), p.end(), [](const auto& parte) { return parte == ".."; });
}

void revisarNombres(const comprobar::Caso& c) {
    for (const auto& [nombre, contenido] : c.archivos) {
        exigir(dentro(nombre), "a file outside the case's folder");
    }
    for (const auto& [nombre, destino] : c.enlaces) {
        exigir(dentro(nombre), "a link outside the case's folder");
    }
    for (const auto& nombre : c.fifos) {
        exigir(dentro(nombre), "a FIFO outside the case's folder");
    }
    for (const auto& [nombre, modo] : c.permisos) {
        exigir(nombre == "." || dentro(nombre), "a mode set outside the case's folder");
        exigir(modo <= 07777, "a mode out of range");
    }
    for (const auto& [variable, valor] : c.entorno) {
        exigir(variable == "LOGIN_CONFIG", "an environment variable the programs do not read");
    }
    exigir(c.estado >= 0 && c.estado <= 255, "an exit status out of range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    using namespace comprobar;
    const std::string_view bytes(reinterpret_cast<const char*>(datos), largo);
    const auto ruta = escribir("prueba.json", bytes);
    std::string problema;
    const auto tabla = leerTabla(ruta, problema);
    if (!tabla) {
        exigir(problema.find("prueba.json") != std::string::npos, "refused without the file named");
        return 0;
    }
    exigir(tabla->programa == "prueba", "a table of another program");
    for (const auto& c : tabla->casos) {
        revisarNombres(c);
    }
    const auto otra = leerTabla(escribir("prueba.json", enJson(*tabla)), problema);
    exigir(otra.has_value(), "a table written is refused");
    exigir(otra->programa == tabla->programa && otra->resumen == tabla->resumen &&
               otra->casos.size() == tabla->casos.size(),
           "a table written reads back otherwise");
    for (std::size_t i = 0; i < tabla->casos.size(); ++i) {
        const Caso& a = tabla->casos[i];
        const Caso& b = otra->casos[i];
        exigir(a.nombre == b.nombre && a.entrada == b.entrada && a.salida == b.salida &&
                   a.estado == b.estado,
               "a case written reads back otherwise");
    }
    return 0;
}
