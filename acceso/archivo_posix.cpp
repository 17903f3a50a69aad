#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "archivo.h"
#include "senales_posix.h"
#include "sistema_posix.h"

namespace acceso {

namespace {

using cimientos::porError;

Revision leida(Lectura lectura) {
    Revision r;
    r.lectura = lectura;
    return r;
}

Revision enRiesgo(Riesgo riesgo) {
    Revision r;
    r.riesgo = riesgo;
    return r;
}

constexpr mode_t kEscribenOtros = S_IWGRP | S_IWOTH;

// The owners a settings file and its folders may have: root, and the user running the program,
// as its caller (real) or as a setuid copy's owner (effective).
bool duenoAdmitido(uid_t dueno) { return dueno == 0 || dueno == getuid() || dueno == geteuid(); }

std::string carpetaDe(const std::string& ruta) {
    const auto barra = ruta.rfind('/');
    return barra == std::string::npos ? "." : barra == 0 ? "/" : ruta.substr(0, barra);
}

// From the folder of `real` (absolute, no links) up to the root, as sshd's StrictModes: a
// folder that someone else owns or may write in lets them put another file in the place of
// this one. A sticky folder (such as /tmp) lets only a file's owner replace it.
Revision revisarCarpetas(const std::string& real) {
    std::string carpeta = real;
    for (bool propia = true;; propia = false) {
        carpeta = carpetaDe(carpeta);
        struct stat datos {};
        if (stat(carpeta.c_str(), &datos) != 0) {
            return leida(porError(errno));
        }
        if (!duenoAdmitido(datos.st_uid)) {
            return {Lectura::bien, Riesgo::carpetaAjena, carpeta, propia};
        }
        if ((datos.st_mode & kEscribenOtros) != 0 && (datos.st_mode & S_ISVTX) == 0) {
            return {Lectura::bien, Riesgo::carpetaInsegura, carpeta, propia};
        }
        if (carpeta == "/" || carpeta == ".") {
            return {};
        }
    }
}

// The absolute name of the file open at `fd`, links resolved: the file read, whatever the
// names on the way to it did meanwhile.
std::optional<std::string> nombreReal(int fd, const std::string& ruta) {
    char enlace[64];
    (void)std::snprintf(enlace, sizeof enlace, "/proc/self/fd/%d", fd);
    char real[PATH_MAX];
    const ssize_t n = readlink(enlace, real, sizeof real);
    if (n > 0 && static_cast<std::size_t>(n) < sizeof real && real[0] == '/') {
        return std::string(real, static_cast<std::size_t>(n));
    }
    char* resuelto = realpath(ruta.c_str(), nullptr);
    if (resuelto == nullptr) {
        return std::nullopt;
    }
    std::string r(resuelto);
    std::free(resuelto);
    return r;
}

// Read only once the file the links lead to, and every folder above it, are safe.
Revision leerProtegido(int fd, const std::string& ruta, std::size_t limite, std::string& texto) {
    struct stat datos {};
    if (fstat(fd, &datos) != 0) {
        return leida(Lectura::ilegible);
    }
    if (!S_ISREG(datos.st_mode)) {
        return leida(Lectura::noNormal);
    }
    if ((datos.st_mode & kEscribenOtros) != 0) {
        return enRiesgo(Riesgo::inseguro);
    }
    if (!duenoAdmitido(datos.st_uid)) {
        return enRiesgo(Riesgo::ajeno);
    }
    const auto real = nombreReal(fd, ruta);
    if (!real) {
        return leida(Lectura::ilegible);
    }
    if (Revision r = revisarCarpetas(*real); !r.bien()) {
        return r;
    }
    return leida(cimientos::leerAbierto(fd, datos, limite, texto));
}

// What the system said, in Spanish, for the failures a user can mend.
std::string motivo(int error) {
    switch (error) {
        case ENOENT:
            return "la carpeta no existe";
        case ENOTDIR:
            return "una parte de la ruta no es una carpeta";
        case EACCES:
            return "no hay permiso para escribir en la carpeta";
        case EPERM:
            return "el sistema no lo permite";
        case EISDIR:
            return "es una carpeta";
        case ENOSPC:
            return "no queda espacio en el disco";
        case EDQUOT:
            return "se ha agotado la cuota de disco";
        case EFBIG:
            return "pasa del tamaño de archivo permitido";
        case EROFS:
            return "el sistema de archivos es de solo lectura";
        case ELOOP:
            return "los enlaces simbólicos de la ruta forman un bucle";
        case ENAMETOOLONG:
            return "el nombre es demasiado largo";
        case EIO:
            return "error de entrada o salida en el disco";
        default:
            return "el sistema ha dado el error " + std::to_string(error);
    }
}

// Where a name with links leads: each link followed in turn, relative targets taken from the
// link's folder, to a name that is not a link (or does not exist yet).
std::optional<std::string> seguirEnlaces(std::string ruta, bool& porEnlace, int& error) {
    for (int saltos = 0; saltos < 40; ++saltos) {
        struct stat datos {};
        if (lstat(ruta.c_str(), &datos) != 0) {
            if (errno == ENOENT) {
                return ruta;
            }
            error = errno;
            return std::nullopt;
        }
        if (!S_ISLNK(datos.st_mode)) {
            return ruta;
        }
        char destino[PATH_MAX];
        const ssize_t n = readlink(ruta.c_str(), destino, sizeof destino);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof destino) {
            error = n < 0 ? errno : ENAMETOOLONG;
            return std::nullopt;
        }
        std::string siguiente(destino, static_cast<std::size_t>(n));
        if (siguiente.front() != '/' && ruta.find('/') != std::string::npos) {
            siguiente = carpetaDe(ruta).append("/").append(siguiente);
        }
        ruta = std::move(siguiente);
        porEnlace = true;
    }
    error = ELOOP;
    return std::nullopt;
}

// The new file being written, removed by any signal that ends the program meanwhile; the
// handler then hands the signal on to whatever handled it before.
char temporalEnCurso[PATH_MAX];
volatile sig_atomic_t hayTemporal = 0;
struct sigaction previas[_NSIG];
bool capturada[_NSIG];

extern "C" void quitarTemporalYSeguir(int senal) {
    const int error = errno;
    if (hayTemporal != 0) {
        (void)unlink(temporalEnCurso);
        hayTemporal = 0;
    }
    sigaction(senal, &previas[senal], nullptr);
    (void)raise(senal);
    // cppcheck-suppress unreachableCode ; raise returns when the handler put back catches it
    errno = error;
}

// Every signal held off, so the name of the new file and the flag that says it exists change
// together with the file.
class Retenidas {
public:
    Retenidas() {
        sigset_t todas;
        sigfillset(&todas);
        sigprocmask(SIG_BLOCK, &todas, &antes_);
    }
    ~Retenidas() { sigprocmask(SIG_SETMASK, &antes_, nullptr); }
    Retenidas(const Retenidas&) = delete;
    Retenidas& operator=(const Retenidas&) = delete;

private:
    sigset_t antes_{};
};

// While it lives, a signal that ends the program removes the new file first.
class TemporalVigilado {
public:
    TemporalVigilado() {
        sigset_t mascara;
        sigemptyset(&mascara);
        const auto senales = cimientos::senalesQueTerminan();
        for (const int senal : senales) {
            sigaddset(&mascara, senal);
        }
        for (const int senal : senales) {
            struct sigaction antes {};
            // A signal ignored by whoever started the program stays ignored.
            if (sigaction(senal, nullptr, &antes) != 0 || antes.sa_handler == SIG_IGN) {
                continue;
            }
            struct sigaction captura {};
            captura.sa_handler = quitarTemporalYSeguir;
            captura.sa_mask = mascara;
            captura.sa_flags = SA_ONSTACK;
            previas[senal] = antes;
            capturada[senal] = sigaction(senal, &captura, nullptr) == 0;
        }
    }
    ~TemporalVigilado() {
        const Retenidas retenidas;
        for (int senal = 1; senal < _NSIG; ++senal) {
            if (capturada[senal]) {
                sigaction(senal, &previas[senal], nullptr);
                capturada[senal] = false;
            }
        }
    }
    TemporalVigilado(const TemporalVigilado&) = delete;
    TemporalVigilado& operator=(const TemporalVigilado&) = delete;

    // Makes the new file `nombre`; -1 with errno set when it cannot.
    static int crear(const std::string& nombre) {
        if (nombre.size() >= sizeof temporalEnCurso) {
            errno = ENAMETOOLONG;
            return -1;
        }
        const Retenidas retenidas;
        const int fd = open(nombre.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            S_IRUSR | S_IWUSR);
        if (fd >= 0) {
            std::memcpy(temporalEnCurso, nombre.c_str(), nombre.size() + 1);
            hayTemporal = 1;
        }
        return fd;
    }

    // Renames the new file to `destino`, or removes it when `bien` is false or the rename
    // fails. False, errno set, when the new file is not `destino` now.
    static bool acabar(bool bien, const std::string& destino) {
        const Retenidas retenidas;
        bien = bien && rename(temporalEnCurso, destino.c_str()) == 0;
        if (!bien) {
            const int error = errno;
            (void)unlink(temporalEnCurso);
            errno = error;
        }
        hayTemporal = 0;
        return bien;
    }
};

}  // namespace

std::optional<std::string> rutaAjustes() {
    // A setuid or setgid copy must not read settings its caller chose.
    if (const char* ruta = secure_getenv("LOGIN_CONFIG"); ruta != nullptr && *ruta != '\0') {
        return std::string(ruta);
    }
    const auto carpeta = cimientos::carpetaDelPrograma();
    return carpeta ? std::optional(*carpeta + "login.conf") : std::nullopt;
}

Revision leerArchivoProtegido(const std::string& ruta, std::size_t limite, std::string& texto) {
    const int fd = cimientos::abrirParaLeer(ruta);
    if (fd < 0) {
        return leida(porError(errno));
    }
    Revision r = leerProtegido(fd, ruta, limite, texto);
    (void)close(fd);  // read-only: nothing is lost if closing fails
    return r;
}

namespace {

// Where a write of `ruta` lands: its links followed and its folder's real path, in `r.destino`
// when a link led there; what is there now, if anything, in `viejo`. Nothing, and
// `r.problema` said, when no regular file can be written there.
std::optional<std::string> destinoReal(const std::string& ruta, Escritura& r,
                                       std::optional<struct stat>& viejo) {
    int error = 0;
    const auto final = ruta.empty() || ruta.back() == '/' ? std::optional(ruta)
                                                          : seguirEnlaces(ruta, r.porEnlace, error);
    if (!final) {
        r.destino = ruta;
        r.problema = motivo(error);
        return std::nullopt;
    }
    r.destino = *final;
    const auto barra = final->rfind('/');
    const std::string nombre = barra == std::string::npos ? *final : final->substr(barra + 1);
    char* carpeta = realpath(carpetaDe(*final).c_str(), nullptr);
    if (carpeta == nullptr) {
        r.problema = motivo(errno);
        return std::nullopt;
    }
    const std::string carpetaReal(carpeta);
    std::free(carpeta);
    const std::string destino = (carpetaReal == "/" ? "" : carpetaReal) + "/" + nombre;
    if (r.porEnlace) {
        r.destino = destino;
    }
    struct stat estado {};
    if (stat(destino.c_str(), &estado) == 0) {
        viejo = estado;
    }
    if (nombre.empty() || (viejo && S_ISDIR(viejo->st_mode))) {
        r.problema = motivo(EISDIR);
        return std::nullopt;
    }
    if (viejo && !S_ISREG(viejo->st_mode)) {
        r.problema = "no es un archivo normal";
        return std::nullopt;
    }
    return destino;
}

// Writes `texto` to the new file `fd`, with the group and mode of `viejo` when there was one;
// the error, or 0.
int llenar(int fd, const std::optional<struct stat>& viejo, std::string_view texto, Escritura& r) {
    int fallo = 0;
    if (viejo && fchown(fd, static_cast<uid_t>(-1), viejo->st_gid) != 0) {
        r.problema = "no se puede conservar el grupo del archivo: " + motivo(errno);
    } else if (viejo && fchmod(fd, viejo->st_mode & 0777 & ~kEscribenOtros) != 0) {
        fallo = errno;
    }
    if (r.problema.empty() && fallo == 0 &&
        !(cimientos::escribirTodo(fd, texto) && fsync(fd) == 0)) {
        fallo = errno;
    }
    if (close(fd) != 0 && fallo == 0) {
        fallo = errno;
    }
    return fallo;
}

}  // namespace

Escritura escribirArchivoProtegido(const std::string& ruta, std::string_view texto) {
    Escritura r;
    std::optional<struct stat> viejo;
    const auto destino = destinoReal(ruta, r, viejo);
    if (!destino) {
        return r;
    }
    r.revision = revisarCarpetas(*destino);
    if (!r.revision.bien()) {
        return r;
    }
    const TemporalVigilado vigilado;
    for (int intento = 0; intento < 16; ++intento) {
        const auto temporal = nombreTemporal(*destino);
        if (!temporal) {
            r.problema = "el sistema no ha dado bytes al azar para el nombre del archivo nuevo";
            return r;
        }
        const int fd = TemporalVigilado::crear(*temporal);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            r.problema = motivo(errno);
            return r;
        }
        int fallo = llenar(fd, viejo, texto, r);
        const bool bien = r.problema.empty() && fallo == 0;
        if (!TemporalVigilado::acabar(bien, *destino) && bien) {
            fallo = errno;
        }
        if (fallo != 0 && r.problema.empty()) {
            r.problema = motivo(fallo);
        }
        return r;
    }
    r.problema = "no se ha podido dar un nombre al archivo nuevo";
    return r;
}

}  // namespace acceso
