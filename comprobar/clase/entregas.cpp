#include "clase/entregas.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <map>
#include <regex>

#include "clase/comprimidos.h"
#include "clase/guardados.h"
#include "clase/propio.h"
#include "sistema/rutas.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// The endings of the archives read.
constexpr std::string_view kFinales[] = {".zip", ".tar", ".tar.gz", ".tgz"};

bool terminaEn(std::string_view nombre, std::string_view final) {
    return nombre.size() > final.size() &&
           minusculas(nombre.substr(nombre.size() - final.size())) == final;
}

// Seconds since the file clock's start: only told apart, never shown.
long long tiempoDe(const std::filesystem::path& archivo) {
    std::error_code e;
    const auto t = std::filesystem::last_write_time(archivo, e);
    return e ? 0 : std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// Where the class's archives are put to be read: comprobar's, in the class's memory folder,
// emptied each run so that what is read is what is handed in now.
std::filesystem::path carpetaDeComprimidos(const std::filesystem::path& clase) {
    return clase / ruta(std::string(kCarpetaGuardada)) / ruta("comprimidos");
}

// What a student's files are read with: the class, what is said of their archives and what
// these may still hold.
struct Leyendo {
    std::filesystem::path clase;
    std::vector<std::string>& notas;
    Cupo& cupo;
};

void archivosDe(const std::filesystem::path& carpeta, const std::string& delante, int hondo,
                const Leyendo& l, std::vector<Archivo>& r);

// One file of a student's, in `carpeta` and named `nombre` to the teacher: taken, or, an
// archive of their own, read as a folder of that name.
void anadir(const std::filesystem::path& archivo, const std::filesystem::path& carpeta,
            const std::string& nombre, const Leyendo& l, std::vector<Archivo>& r) {
    std::error_code e;
    const bool regular =
        std::filesystem::is_regular_file(std::filesystem::symlink_status(archivo, e));
    const bool propio = regular && esPropio(archivo, carpeta);
    if (!propio || !esComprimido(nombre)) {
        r.push_back({archivo, nombre, propio, tiempoDe(archivo)});
        return;
    }
    const auto destino =
        carpetaDeComprimidos(l.clase) / ruta(huella(enUtf8(archivo.lexically_relative(l.clase))));
    const auto hecho = descomprimir(archivo, destino, l.cupo);
    for (const auto& n : hecho.notas) {
        l.notas.push_back(visible(nombre) + (hecho.leido ? "/" : ": ") + n);
    }
    if (hecho.leido) {
        // A folder in it is read as one of the student's; one more level for the folder
        // most archives hold all in.
        archivosDe(destino, nombre + "/", 2, l, r);
    }
}

// The files of a student's folder and of its folders, named from it.
void archivosDe(const std::filesystem::path& carpeta, const std::string& delante, int hondo,
                const Leyendo& l, std::vector<Archivo>& r) {
    std::error_code e;
    // By name, so that which of a student's archives fills their bounds first is known.
    std::vector<std::filesystem::directory_entry> entradas;
    std::copy(std::filesystem::directory_iterator(carpeta, e),
              std::filesystem::directory_iterator(), std::back_inserter(entradas));
    std::sort(entradas.begin(), entradas.end());
    for (const auto& entrada : entradas) {
        const std::string nombre = enUtf8(entrada.path().filename());
        if (nombre.starts_with(".") || nombre == "__MACOSX") {
            continue;
        }
        std::error_code e2;
        const auto estado = entrada.symlink_status(e2);
        if (std::filesystem::is_directory(estado)) {
            if (hondo > 0) {
                archivosDe(entrada.path(), delante + nombre + "/", hondo - 1, l, r);
            }
        } else if (std::filesystem::is_regular_file(estado) ||
                   std::filesystem::is_symlink(estado)) {
            anadir(entrada.path(), carpeta, delante + nombre, l, r);
        }
    }
}

// A platform's name for a student's folder or file: the student, their number, and what follows.
struct NombreDePlataforma {
    // Read through the optional that carries it, which cppcheck does not follow.
    // cppcheck-suppress unusedStructMember
    std::string alumno, numero, resto;
    bool archivo = true;  // Moodle's files; false for its text typed in the page
};

// Moodle: "Nombre Apellidos_12345_assignsubmission_file_" as a folder, or with the file's name
// after it; another kind than "file" ("onlinetext") holds no file handed in. Canvas, without
// folders: "apellidosnombre_12345_67890_archivo.c", "_late" after the name when it came late.
std::optional<NombreDePlataforma> dePlataforma(const std::string& nombre, bool esCarpeta) {
    static const std::regex kMoodle(R"(^(.+)_(\d+)_assignsubmission_([a-z]+)_(.*)$)");
    static const std::regex kCanvas(R"(^([a-z]+)(_late)?_(\d+)_(\d+)_(.+)$)");
    std::smatch m;
    if (std::regex_match(nombre, m, kMoodle) && (esCarpeta == m[4].str().empty())) {
        return NombreDePlataforma{m[1].str(), m[2].str(), m[4].str(), m[3].str() == "file"};
    }
    if (!esCarpeta && std::regex_match(nombre, m, kCanvas)) {
        return NombreDePlataforma{m[1].str(), m[3].str(), m[5].str(), true};
    }
    return std::nullopt;
}

// The students as the class folder's entries are read: by name and number, each one entry or
// several (Moodle's folders of one student), and who typed only text in the platform's page.
class Reunidos {
public:
    // What one entry of the class folder, `nombre`, brings: a student's folder or file.
    void tomar(const std::filesystem::directory_entry& entrada, const std::string& nombre,
               bool carpeta, const std::filesystem::path& clase);
    // Every student, by name, their files by name.
    std::vector<Estudiante> todos();

private:
    Estudiante& de(const std::string& nombre, const std::string& numero) {
        auto& r = porNombre_[{nombre, numero}];
        r.nombre = nombre;
        r.identificador = numero;
        return r;
    }

    std::map<std::pair<std::string, std::string>, Estudiante> porNombre_;
    // What each student's archives may still hold, over all their folders.
    std::map<std::pair<std::string, std::string>, Cupo> cupos_;
    std::vector<std::pair<std::string, std::string>> soloTexto_;
};

void Reunidos::tomar(const std::filesystem::directory_entry& entrada, const std::string& nombre,
                     bool carpeta, const std::filesystem::path& clase) {
    const auto p = dePlataforma(nombre, carpeta);
    if (!carpeta && !p) {
        return;
    }
    Estudiante& a = p ? de(p->alumno, p->numero) : de(nombre, "");
    const std::pair quien{a.nombre, a.identificador};
    if (p && !p->archivo) {
        soloTexto_.emplace_back(a.nombre, a.identificador);
    } else if (carpeta) {
        archivosDe(entrada.path(), "", 1, {clase, a.notas, cupos_[quien]}, a.archivos);
    } else {
        anadir(entrada.path(), clase, p->resto, {clase, a.notas, cupos_[quien]}, a.archivos);
    }
}

std::vector<Estudiante> Reunidos::todos() {
    std::vector<Estudiante> r;
    for (auto& [quien, a] : porNombre_) {
        a.soloTexto = a.archivos.empty() &&
                      std::find(soloTexto_.begin(), soloTexto_.end(), quien) != soloTexto_.end();
        std::sort(a.archivos.begin(), a.archivos.end(),
                  [](const Archivo& x, const Archivo& y) { return x.nombre < y.nombre; });
        r.push_back(std::move(a));
    }
    return r;
}

// Whether the class folder's entry `nombre` is no student's: hidden, macOS's, a link (said in
// `ajenas`), or a folder comprobar recorded as its own, `nuestras` (said too).
bool esAjena(const std::filesystem::directory_entry& entrada, const std::string& nombre,
             bool carpeta, const std::vector<std::filesystem::path>& nuestras, Ajenas& ajenas) {
    std::error_code e;
    if (nombre.starts_with(".") || nombre == "__MACOSX") {
        return true;
    }
    if (entrada.is_symlink(e)) {
        ajenas.enlaces.push_back(nombre);
        return true;
    }
    if (carpeta && std::find(nuestras.begin(), nuestras.end(), entrada.path()) != nuestras.end()) {
        ajenas.informes.push_back(nombre);
        return true;
    }
    return false;
}

}  // namespace

std::vector<Estudiante> estudiantesDe(const std::filesystem::path& clase, Ajenas& ajenas,
                                      std::string& problema) {
    std::error_code e;
    std::vector<std::filesystem::directory_entry> entradas;
    std::copy(std::filesystem::directory_iterator(clase, e), std::filesystem::directory_iterator(),
              std::back_inserter(entradas));
    Reunidos reunidos;
    const auto nuestras = carpetasNuestras(clase);
    std::error_code e3;
    std::filesystem::remove_all(carpetaDeComprimidos(clase), e3);
    for (const auto& entrada : entradas) {
        const std::string nombre = enUtf8(entrada.path().filename());
        std::error_code e2;
        const bool carpeta = entrada.is_directory(e2) && !entrada.is_symlink(e2);
        if (!esAjena(entrada, nombre, carpeta, nuestras, ajenas)) {
            reunidos.tomar(entrada, nombre, carpeta, clase);
        }
    }
    auto r = reunidos.todos();
    if (e) {
        problema = "no se puede leer la carpeta de la clase «" + visible(enUtf8(clase)) + "»";
    } else if (r.empty()) {
        problema = "en «" + visible(enUtf8(clase)) +
                   "» no hay carpetas de alumnos: una por alumno, con sus programas dentro";
    }
    return e ? std::vector<Estudiante>{} : r;
}

bool esComprimido(std::string_view nombre) {
    return std::any_of(std::begin(kFinales), std::end(kFinales),
                       [&](std::string_view f) { return terminaEn(nombre, f); });
}

}  // namespace comprobar
