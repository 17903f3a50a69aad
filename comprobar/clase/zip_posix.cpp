// The zip by libarchive. Its names are given as UTF-8 and written so (hdrcharset), whatever the
// locale, which comprobar never sets.
#include <archive.h>
#include <archive_entry.h>

#include <chrono>
#include <memory>

#include "clase/zip.h"
#include "sistema/rutas.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

// One deleter for both of libarchive's types, chosen by the pointer's. `unique_ptr` doesn't call
// it on null, so a failed allocation needs no care here.
struct Cerrar {
    void operator()(archive* a) const { archive_write_free(a); }
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

// The size has to be set before the header is written, because libarchive takes no more data for
// the entry than it declares. Anything but ARCHIVE_OK fails, warnings included, and so does a
// short write.
bool escribirUno(archive* a, const ArchivoDeZip& f, long long ahora) {
    const std::unique_ptr<archive_entry, Cerrar> e(archive_entry_new());
    archive_entry_set_pathname_utf8(e.get(), f.ruta.c_str());
    archive_entry_set_filetype(e.get(), AE_IFREG);
    archive_entry_set_perm(e.get(), 0644);
    archive_entry_set_size(e.get(), static_cast<la_int64_t>(f.contenido.size()));
    archive_entry_set_mtime(e.get(), static_cast<time_t>(ahora), 0);
    return archive_write_header(a, e.get()) == ARCHIVE_OK &&
           archive_write_data(a, f.contenido.data(), f.contenido.size()) ==
               static_cast<la_ssize_t>(f.contenido.size());
}

}  // namespace

bool escribirZip(const std::filesystem::path& destino, const std::vector<ArchivoDeZip>& archivos,
                 std::string& problema) {
    const std::unique_ptr<archive, Cerrar> a(archive_write_new());
    const long long ahora = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
    // The order matters: the format must exist before its options are set, and both come before
    // opening. The first failure skips the rest.
    bool bien = a && archive_write_set_format_zip(a.get()) == ARCHIVE_OK &&
                archive_write_set_options(
                    a.get(), "zip:compression=deflate,zip:hdrcharset=UTF-8") == ARCHIVE_OK &&
                archive_write_open_filename(a.get(), destino.c_str()) == ARCHIVE_OK;
    for (std::size_t i = 0; bien && i < archivos.size(); ++i) {
        bien = escribirUno(a.get(), archivos[i], ahora);
    }
    // Closing writes the zip's central directory, so it can still fail. Left to the deleter, that
    // failure would go unnoticed.
    bien = bien && archive_write_close(a.get()) == ARCHIVE_OK;
    if (!bien) {
        // Read while the archive still lives. It may be null, which a `std::string` can't be built
        // from.
        const char* porque = a ? archive_error_string(a.get()) : nullptr;
        problema = "no se pudo escribir «" + visible(enUtf8(destino)) + "»" +
                   (porque != nullptr ? ": " + visible(porque) : std::string());
    }
    return bien;
}

}  // namespace comprobar
