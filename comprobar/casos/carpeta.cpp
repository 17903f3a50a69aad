/*
 * Turns a case's description into a folder on disk ready for one run, and takes that folder away
 * afterwards. preparar makes the entries kind by kind through the per-system helpers and stops at
 * the first that fails, leaving what it already made in place. borrar therefore has to cope with a
 * half-made folder as well as a finished one, and with modes that would block its own removal.
 */
#include "casos/carpeta.h"

#include <algorithm>

#include "casos/reglas.h"
#include "sistema/rutas.h"
#include "visible/visible.h"

namespace comprobar {

bool preparar(const Caso& caso, const std::filesystem::path& carpeta, Orden& orden,
              std::string& problema) {
    std::string por;
    // Reads `por` when called, so it reports the reason the helper that just failed left there.
    auto fallo = [&](std::string_view campo, std::string_view nombre) {
        problema = "caso «" + visible(caso.nombre) + "», campo «" + std::string(campo) +
                   "»: no se pudo preparar «" + visible(nombre) + "»: " + por;
        return false;
    };
    for (const auto& [nombre, contenido] : caso.archivos) {
        if (!escribirDentro(carpeta, nombre, contenido, por)) {
            return fallo("archivos", nombre);
        }
    }
    // The predicate makes the FIFO as it tests it, and find_if stops at the first failure, so
    // `fifo` is the name that failed and none after it is tried.
    const auto fifo = std::find_if(caso.fifos.begin(), caso.fifos.end(), [&](const auto& nombre) {
        return !fifoDentro(carpeta, nombre, por);
    });
    if (fifo != caso.fifos.end()) {
        return fallo("fifos", *fifo);
    }
    for (const auto& [nombre, destino] : caso.enlaces) {
        if (!enlaceDentro(carpeta, nombre, destino, por)) {
            return fallo("enlaces", nombre);
        }
    }
    // Modes go last: one that takes write permission from a folder would stop later entries from
    // being made in it.
    for (const auto& [nombre, modo] : caso.permisos) {
        if (!modoDentro(carpeta, nombre, modo, por)) {
            return fallo("permisos", nombre);
        }
    }
    const std::string nombreCarpeta = enUtf8(carpeta);
    // What a program keeps in its user's home (a history, settings, a cache) stays in the
    // case's folder and goes with it.
    orden.entorno.emplace_back("HOME", nombreCarpeta);
    for (const auto& [nombre, valor] : caso.entorno) {
        orden.entorno.emplace_back(nombre, reemplazar(valor, "{carpeta}", nombreCarpeta));
    }
    orden.carpeta = carpeta;
    return true;
}

namespace {

// Every folder below `carpeta`, and every file, made the owner's to change and remove; links
// are left alone, so nothing outside is touched.
void abrirTodo(const std::filesystem::path& carpeta) {
    namespace fs = std::filesystem;
    std::error_code e;
    // Done before listing, since a folder its owner cannot read or search could not be walked.
    fs::permissions(carpeta, fs::perms::owner_all, fs::perm_options::add, e);
    for (const auto& entrada : fs::directory_iterator(carpeta, e)) {
        // symlink_status looks at the link and not its target, so a link matches neither branch.
        const auto tipo = entrada.symlink_status(e).type();
        if (tipo == fs::file_type::directory) {
            abrirTodo(entrada.path());
        } else if (tipo == fs::file_type::regular) {
            fs::permissions(entrada.path(), fs::perms::owner_read | fs::perms::owner_write,
                            fs::perm_options::add, e);
        }
    }
}

}  // namespace

void borrar(const std::filesystem::path& carpeta) {
    abrirTodo(carpeta);
    std::error_code e;
    std::filesystem::remove_all(carpeta, e);
}

}  // namespace comprobar
