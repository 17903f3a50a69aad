/*
 * Makes a case's files, FIFOs, links and modes with the POSIX calls that work relative to an open
 * folder. Each operation first has padre walk to the folder that holds the name, then acts on the
 * last part alone through that folder's descriptor, so the kernel never resolves a path of several
 * parts that could pass through a link. Failures come back as false with a reason taken from
 * errno, which has to be read before another call can change it.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "casos/carpeta.h"
#include "sistema/descriptor_posix.h"
#include "sistema/rutas.h"
#include "sistema_posix.h"
#include "visible/visible.h"

namespace comprobar {

namespace {

constexpr int kCarpeta = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::string porque(int error, std::string_view parte) {
    // ELOOP is how an open with O_NOFOLLOW refuses a link. Only this error and ENOTDIR name the
    // part; for others the system's text stands alone and preparar adds the full name.
    if (error == ELOOP) {
        return "«" + visible(parte) + "» es un enlace";
    }
    if (error == ENOTDIR) {
        return "«" + visible(parte) + "» no es una carpeta";
    }
    return std::strerror(error);
}

// The folder that holds the last part of `nombre`, opened from `carpeta` one part at a time
// with no link followed, the missing ones made; `hoja` is left with that last part.
std::optional<Descriptor> padre(const std::filesystem::path& carpeta, std::string_view nombre,
                                std::string& hoja, std::string& problema) {
    Descriptor fd(::open(carpeta.c_str(), kCarpeta));
    if (fd.fd() < 0) {
        problema = porque(errno, enUtf8(carpeta));
        return std::nullopt;
    }
    // For "a/b/c.txt" the loop makes and opens "a", then "b" inside it, and leaves "c.txt" in
    // `hoja`. A name with no '/' skips the loop and the result is `carpeta` itself.
    for (auto barra = nombre.find('/'); barra != std::string_view::npos; barra = nombre.find('/')) {
        const std::string parte(nombre.substr(0, barra));
        nombre.remove_prefix(barra + 1);
        // An existing part is accepted because an earlier entry may have made it; the open that
        // follows decides whether it really is a folder.
        if (::mkdirat(fd.fd(), parte.c_str(), 0700) != 0 && errno != EEXIST) {
            problema = porque(errno, parte);
            return std::nullopt;
        }
        Descriptor dentro(::openat(fd.fd(), parte.c_str(), kCarpeta));
        if (dentro.fd() < 0) {
            problema = porque(errno, parte);
            return std::nullopt;
        }
        fd = std::move(dentro);
    }
    hoja = std::string(nombre);
    return fd;
}

}  // namespace

bool escribirDentro(const std::filesystem::path& carpeta, std::string_view nombre,
                    std::string_view contenido, std::string& problema) {
    std::string hoja;
    const auto dentro = padre(carpeta, nombre, hoja, problema);
    if (!dentro) {
        return false;
    }
    // With O_EXCL a name that already exists is an error, even when it is a link, so nothing is
    // overwritten.
    const Descriptor fd(::openat(dentro->fd(), hoja.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.fd() < 0) {
        problema = porque(errno, hoja);
        return false;
    }
    if (!cimientos::escribirTodo(fd.fd(), contenido)) {
        problema = std::strerror(errno);
        return false;
    }
    return true;
}

bool fifoDentro(const std::filesystem::path& carpeta, std::string_view nombre,
                std::string& problema) {
    std::string hoja;
    const auto dentro = padre(carpeta, nombre, hoja, problema);
    if (!dentro) {
        return false;
    }
    // Fails when the name exists, as symlinkat does below, so neither replaces an earlier entry.
    if (::mkfifoat(dentro->fd(), hoja.c_str(), 0600) != 0) {
        problema = porque(errno, hoja);
        return false;
    }
    return true;
}

bool enlaceDentro(const std::filesystem::path& carpeta, std::string_view nombre,
                  std::string_view destino, std::string& problema) {
    std::string hoja;
    const auto dentro = padre(carpeta, nombre, hoja, problema);
    if (!dentro) {
        return false;
    }
    // `destino` is stored as given and not checked, so the link may dangle or point outside. The
    // copy supplies the final NUL that a string_view does not promise.
    if (::symlinkat(std::string(destino).c_str(), dentro->fd(), hoja.c_str()) != 0) {
        problema = porque(errno, hoja);
        return false;
    }
    return true;
}

bool modoDentro(const std::filesystem::path& carpeta, std::string_view nombre, unsigned modo,
                std::string& problema) {
    std::string hoja;
    std::optional<Descriptor> fd;
    // "." has no last part for padre to split off, so the folder is opened directly.
    if (nombre == ".") {
        fd.emplace(::open(carpeta.c_str(), kCarpeta));
    } else if (const auto dentro = padre(carpeta, nombre, hoja, problema)) {
        // Opened, not named, so the mode is set on what was opened: O_NOFOLLOW refuses a link,
        // and O_NONBLOCK opens a FIFO nobody writes.
        fd.emplace(
            ::openat(dentro->fd(), hoja.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    } else {
        return false;
    }
    // fchmod needs ownership, not write access, so a read-only descriptor is enough.
    if (fd->fd() < 0 || ::fchmod(fd->fd(), static_cast<mode_t>(modo)) != 0) {
        problema = porque(errno, nombre == "." ? nombre : hoja);
        return false;
    }
    return true;
}

}  // namespace comprobar
