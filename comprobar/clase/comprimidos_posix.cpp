// Archives by libarchive, which only reads here: each entry's name is checked and its file
// written by us, so that nothing in an archive decides where a byte goes but its checked name.
#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <numeric>
#include <optional>

#include "clase/comprimidos.h"
#include "sistema/rutas.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// Frees the archive on each way out of descomprimir. unique_ptr doesn't call it for null, so a
// failed archive_read_new needs no special case.
struct Cerrar {
    void operator()(archive* a) const { archive_read_free(a); }
};

// The entry's name as folders below `destino`; nothing when it is absolute, climbs out with
// "..". "" parts and "." are dropped, as a system drops them.
std::optional<std::vector<std::string>> partesDe(std::string_view nombre) {
    if (nombre.starts_with('/')) {
        return std::nullopt;
    }
    std::vector<std::string> r;
    for (std::size_t i = 0; i <= nombre.size();) {
        const auto fin = std::min(nombre.find('/', i), nombre.size());
        const std::string_view parte = nombre.substr(i, fin - i);
        if (parte == "..") {
            return std::nullopt;
        }
        if (!parte.empty() && parte != ".") {
            r.emplace_back(parte);
        }
        i = fin + 1;
    }
    return r.empty() ? std::nullopt : std::optional(r);
}

// What is being read: the archive, where it goes, what may be spent and what it has cost.
struct Lectura {
    // Borrowed: the unique_ptr in descomprimir owns it and must outlive this.
    archive* a;
    std::filesystem::path destino;
    // A copy of the caller's bounds as they stood at the start; the costs below are taken from the
    // caller's only if the whole archive is read.
    Cupo cupo;
    std::size_t bytes = 0, entradas = 0;
    std::vector<std::string> notas;
};

// siguiente goes on to the next entry; the others end the reading: fin at a proper end, bomba past
// a bound, roto when something can't be read or written.
enum class Paso { siguiente, fin, bomba, roto };

// The entry's bytes into `ruta`, counted against the bound.
Paso escribirDatos(Lectura& l, const std::filesystem::path& ruta) {
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    char bloque[16384];
    for (;;) {
        const la_ssize_t n = archive_read_data(l.a, bloque, sizeof bloque);
        if (n < 0) {
            return Paso::roto;
        }
        if (n == 0) {
            break;
        }
        // Counts the bytes as they come out decompressed, not a size the archive declares, and
        // checks before writing, so the disk never gets more than the bound.
        l.bytes += static_cast<std::size_t>(n);
        if (l.bytes > l.cupo.bytes) {
            return Paso::bomba;
        }
        f.write(bloque, n);
    }
    // Closed before the test, so that a failed last flush counts too; a file that could not be
    // opened also ends here as roto.
    f.close();
    return f ? Paso::siguiente : Paso::roto;
}

// The entry whose header was just read: a folder made, a file written, or a note.
Paso tomarEntrada(Lectura& l, archive_entry* e) {
    // Counted before anything is checked, so entries left out spend the bound as well.
    if (++l.entradas > l.cupo.entradas) {
        return Paso::bomba;
    }
    const char* utf8 = archive_entry_pathname_utf8(e);
    const std::string nombre = utf8 != nullptr                        ? utf8
                               : archive_entry_pathname(e) != nullptr ? archive_entry_pathname(e)
                                                                      : "";
    const auto tipo = archive_entry_filetype(e);
    // A hard link can carry the type of a regular file, so the type alone would let it through.
    const bool enlace = archive_entry_hardlink(e) != nullptr || tipo == AE_IFLNK;
    const auto partes = partesDe(nombre);
    if (!partes || enlace || (tipo != AE_IFREG && tipo != AE_IFDIR)) {
        l.notas.push_back(visible(nombre) + (enlace ? ": es un enlace, y no se toma"
                                             : partes
                                                 ? ": no es un archivo, y no se toma"
                                                 : ": su nombre sale de la carpeta, y no se toma"));
        return Paso::siguiente;
    }
    // The last part is the entry's own name: with 8 folders allowed, 9 parts pass and 10 do not.
    if (partes->size() > kHonduraDeComprimido + 1) {
        return Paso::bomba;
    }
    const auto donde = std::accumulate(
        partes->begin(), partes->end(), l.destino,
        [](const std::filesystem::path& d, const std::string& p) { return d / ruta(p); });
    std::error_code error;
    // An archive may list a file without its folders, so they are made here. For a file, an error
    // shows when opening it fails.
    std::filesystem::create_directories(tipo == AE_IFDIR ? donde : donde.parent_path(), error);
    if (tipo == AE_IFDIR) {
        return Paso::siguiente;
    }
    const Paso p = escribirDatos(l, donde);
    if (p == Paso::siguiente) {
        // Set after the file is closed, since writing would change the time again; whole seconds
        // only.
        const timespec t{archive_entry_mtime(e), 0};
        const timespec tiempos[2] = {t, t};
        (void)::utimensat(AT_FDCWD, donde.c_str(), tiempos, 0);
    }
    return p;
}

Paso leerTodo(Lectura& l) {
    for (;;) {
        archive_entry* e = nullptr;
        const int r = archive_read_next_header(l.a, &e);
        if (r == ARCHIVE_EOF) {
            return Paso::fin;
        }
        // A warning still leaves a usable header; any other result stops the reading.
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN) {
            return Paso::roto;
        }
        if (const Paso p = tomarEntrada(l, e); p != Paso::siguiente) {
            return p;
        }
    }
}

}  // namespace

Descomprimido descomprimir(const std::filesystem::path& archivo,
                           const std::filesystem::path& destino, Cupo& queda) {
    const std::unique_ptr<archive, Cerrar> a(archive_read_new());
    Lectura l{a.get(), destino, queda, 0, 0, {}};
    std::error_code e;
    std::filesystem::create_directories(destino, e);
    Paso fin = Paso::roto;
    if (a && archive_read_support_filter_gzip(a.get()) == ARCHIVE_OK &&
        archive_read_support_format_zip(a.get()) == ARCHIVE_OK &&
        archive_read_support_format_tar(a.get()) == ARCHIVE_OK &&
        archive_read_open_filename(a.get(), archivo.c_str(), 16384) == ARCHIVE_OK) {
        fin = leerTodo(l);
    }
    // Only a complete reading is charged. Neither subtraction can wrap, as both costs were held to
    // the same bounds: with 500 entries left, an archive of 40 leaves 460.
    if (fin == Paso::fin) {
        queda.bytes -= l.bytes;
        queda.entradas -= l.entradas;
        return {true, std::move(l.notas)};
    }
    // Removes what was written before the failure, then leaves the folder there but empty.
    std::filesystem::remove_all(destino, e);
    std::filesystem::create_directories(destino, e);
    if (fin == Paso::bomba) {
        return {false,
                {"no se lee: " +
                 std::string(queda.bytes < kBytesDeComprimido ? "con lo demás comprimido, " : "") +
                 "pasa de " + std::to_string(kBytesDeComprimido >> 20) + " MiB, de " +
                 std::to_string(kEntradasDeComprimido) + " archivos o de " +
                 std::to_string(kHonduraDeComprimido) + " carpetas de hondo"}};
    }
    // The text belongs to the archive, so it is copied into the note before the archive is freed.
    const char* porque = a ? archive_error_string(a.get()) : nullptr;
    return {false,
            {"no se puede leer como archivo comprimido" +
             (porque != nullptr ? ": " + visible(porque) : std::string())}};
}

}  // namespace comprobar
