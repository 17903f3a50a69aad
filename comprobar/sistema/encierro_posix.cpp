// bubblewrap around a class's compilers and runs.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>

#include "sistema.h"
#include "sistema/encargo.h"
#include "sistema/encierro.h"
#include "sistema/rutas.h"
#include "sistema/senales.h"
#include "sistema/ubicar.h"

namespace comprobar {

namespace {

// The probe's exit status when bubblewrap works but a run cannot have a namespace of its own.
constexpr int kSinAparte = 3;

// What bubblewrap is given for everything it shuts in: no network nor any other namespace
// shared, no capabilities, a session of its own (no terminal of ours to type into), and of the
// system only its programs and libraries, read-only, and what the dynamic loader reads.
std::vector<std::string> prefijoDe(const std::string& bwrap) {
    std::vector<std::string> r{
        bwrap, "--die-with-parent", "--unshare-all", "--new-session", "--cap-drop",
        "ALL", "--ro-bind",         "/usr",          "/usr"};
    for (const char* raiz : {"/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32"}) {
        struct stat st {};
        if (::lstat(raiz, &st) != 0) {
            continue;
        }
        if (S_ISLNK(st.st_mode)) {
            std::array<char, 4096> destino{};
            const auto n = ::readlink(raiz, destino.data(), destino.size() - 1);
            if (n > 0) {
                r.insert(r.end(), {"--symlink",
                                   std::string(destino.data(), static_cast<std::size_t>(n)), raiz});
            }
        } else if (S_ISDIR(st.st_mode)) {
            r.insert(r.end(), {"--ro-bind", raiz, raiz});
        }
    }
    for (const char* etc : {"/etc/ld.so.cache", "/etc/ld.so.conf", "/etc/ld.so.conf.d",
                            "/etc/alternatives", "/etc/localtime"}) {
        struct stat st {};
        if (::lstat(etc, &st) == 0) {
            r.insert(r.end(), {"--ro-bind", etc, etc});
        }
    }
    return r;
}

// The folder an interpreter or compiler outside the system's own folders is installed in (its
// bin/'s parent, as pyenv and conda lay them out), when that is not a whole home or the root.
std::string instalacionDe(const std::string& programa) {
    const auto bin = ruta(programa).parent_path();
    const auto raiz = bin.parent_path();
    std::string r = enUtf8(raiz);
    const bool casa = r == "/root" || (raiz.parent_path() == "/home");
    if (bin.filename() != "bin" || r.empty() || r == "/" || casa || r == "/usr" ||
        r.starts_with("/usr/")) {
        return {};
    }
    return r;
}

bool delSistema(const std::string& ruta) {
    return ruta.starts_with("/usr/") || ruta.starts_with("/bin/") || ruta.starts_with("/lib");
}

}  // namespace

std::string canonica(const std::string& r) {
    std::error_code e;
    const auto c = std::filesystem::canonical(ruta(r), e);
    return e ? r : enUtf8(c);
}

namespace {

// Whether this bubblewrap bounds a tmpfs (--size, since 0.10): where it does not, the folders
// of their own hold as much as the teacher's memory. Found out once, by encierroPosible.
bool conTamano = true;

// A /dev of device nodes only, read-only once they are in, so that nothing stored there goes
// past a run's bounds: a run's with the terminals it is run at (bubblewrap's own, whose pty
// devices comprobar opens for it, and /dev/tty to reach its own) and a /dev/shm of its own of
// `tamano` bytes where this bubblewrap bounds a tmpfs, else none; a compiler's with none.
void ponerDispositivos(std::vector<std::string>& r, bool terminales, const std::string& tamano) {
    if (terminales) {
        r.insert(r.end(), {"--dev", "/dev"});
        if (conTamano) {
            r.insert(r.end(), {"--size", tamano, "--tmpfs", "/dev/shm"});
        }
    } else {
        r.insert(r.end(), {"--tmpfs", "/dev"});
        for (const char* d : {"/dev/null", "/dev/zero", "/dev/urandom"}) {
            r.insert(r.end(), {"--dev-bind", d, d});
        }
    }
    r.insert(r.end(), {"--remount-ro", "/dev"});
}

// The arguments given to bubblewrap on a descriptor (Orden::datos), not on its command line:
// the sandbox's first process is bubblewrap itself, and its /proc/1/cmdline would show a run
// every path bound for it. What it runs follows on the command line, where bubblewrap takes it.
void porDescriptor(Orden& orden, const std::vector<std::string>& r) {
    std::string todos;
    for (std::size_t i = 1; i < r.size(); ++i) {
        todos.append(r[i]).push_back('\0');
    }
    std::vector<std::string> linea{r[0], "--args", std::to_string(kDescriptorDeDatos), "--"};
    linea.insert(linea.end(), orden.argumentos.begin(), orden.argumentos.end());
    orden.argumentos = std::move(linea);
    orden.datos = std::move(todos);
}

// The probe: bubblewrap as a run will use it, asked whether a run can be set apart in it; the
// probe's exit status (nothing when it did not end) and its first line of error.
std::optional<int> probar(const std::string& bwrap, const std::string& propio,
                          std::string& porQue) {
    Orden prueba{{"/clase/comprobar", "--probar-aparte"}, {}, {}};
    encerrar(prueba, bwrap, {{{propio, "/clase/comprobar"}}, {}, {}, 0, "/tmp", true});
    char plantilla[] = "/tmp/comprobar-bwrap-XXXXXX";
    const int fd = ::mkstemp(plantilla);
    std::optional<Encargo> e;
    if (fd >= 0) {
        ::close(fd);
        ::unlink(plantilla);
        std::string problema;
        e = encargar(prueba, plantilla, {}, problema);
    }
    std::optional<std::pair<std::size_t, int>> fin;
    while (e && !fin && !interrumpido()) {
        fin = aguardarEncargo({*e}, std::chrono::seconds(1));
    }
    porQue.clear();
    (void)cimientos::leerArchivo(plantilla, 4096, porQue);
    ::unlink(plantilla);
    porQue.resize(std::min(porQue.size(), porQue.find('\n')));
    return fin ? std::optional<int>(fin->second) : std::nullopt;
}

}  // namespace

Encierro encierroPosible(const std::string& comprobar) {
    std::string problema;
    const auto bwrap = ubicar("bwrap", problema);
    if (!bwrap) {
        return {"", "no está bubblewrap, que aísla los programas de los alumnos",
                "instálalo (en Debian o Ubuntu: sudo apt install bubblewrap), o pide que se "
                "corra sin aislamiento con --sin-aislamiento",
                false, ""};
    }
    // Tried as a run will use it: a system may have it and forbid the namespaces it needs, or
    // forbid them one level further down, where each run gets its own; an older bubblewrap
    // may not bound a tmpfs, and is then tried without.
    const std::string propio = canonica(comprobar);
    std::string porQue;
    auto fin = probar(*bwrap, propio, porQue);
    if (fin && *fin != 0 && *fin != kSinAparte) {
        conTamano = false;
        std::string sinTamano;
        fin = probar(*bwrap, propio, sinTamano);
        conTamano = !fin || (*fin != 0 && *fin != kSinAparte);
    }
    if (!fin || (*fin != 0 && *fin != kSinAparte)) {
        return {
            "",
            "bubblewrap no funciona aquí" + (porQue.empty() ? std::string() : " (" + porQue + ")"),
            "haz que funcione (puede que el sistema no deje a los usuarios crear espacios de "
            "nombres), o pide que se corra sin aislamiento con --sin-aislamiento",
            false, ""};
    }
    const bool aparte = *fin == 0;
    return {*bwrap, "", "", aparte,
            "Aislamiento con bubblewrap: sin red ni terminal; compiladores y programas solo ven "
            "el sistema (/usr y lo que el cargador lee de /etc) y lo que se les da: el "
            "compilador, la carpeta de su alumno; el programa, él mismo. " +
                std::string(aparte ? "Cada caso tiene sus procesos aparte (a lo más " +
                                         std::to_string(kProcesosPorCaso) + ") y un /tmp nuevo"
                                   : "Los casos no pueden tener procesos aparte aquí: un "
                                     "programa ve y puede parar al comprobar que lo mide, y "
                                     "comparten /tmp") +
                "; la memoria se limita por proceso" +
                (conTamano ? "." : ", y /tmp no, que este bubblewrap no sabe (--size).")};
}

void encerrar(Orden& orden, const std::string& programa, const Muros& muros) {
    if (programa.empty()) {
        return;
    }
    std::vector<std::string> r = prefijoDe(programa);
    const std::string tamano = std::to_string(muros.tamano > 0 ? muros.tamano : kTamanoPropio);
    auto propia = [&](const std::string& carpeta) {
        if (conTamano) {
            r.insert(r.end(), {"--size", tamano});
        }
        r.insert(r.end(), {"--tmpfs", carpeta});
    };
    ponerDispositivos(r, muros.terminales, tamano);
    r.insert(r.end(), {"--proc", "/proc"});
    propia("/tmp");
    for (const auto& p : muros.propias) {
        propia(p);
    }
    // What it is given, read where it is said to be; an interpreter installed outside the
    // system's folders with all it is installed with.
    for (const auto& [fuera, dentro] : muros.legibles) {
        const auto instalado = instalacionDe(fuera);
        if (!instalado.empty()) {
            r.insert(r.end(), {"--ro-bind", instalado, instalado});
        }
        if (!(fuera == dentro && delSistema(fuera))) {
            r.insert(r.end(), {"--ro-bind", fuera, dentro});
        }
    }
    for (const auto& [fuera, dentro] : muros.ajenos) {
        r.insert(r.end(), {"--ro-bind", fuera, dentro});
    }
    for (const auto& w : muros.escribibles) {
        r.insert(r.end(), {"--bind", w, w});
    }
    // Its temporary files go in its first folder of its own, or in /tmp.
    const std::string temporal = muros.propias.empty() ? "/tmp" : muros.propias.front();
    r.insert(r.end(), {"--remount-ro", "/", "--setenv", "TMPDIR", temporal, "--chdir",
                       muros.carpeta.empty() ? "/tmp" : muros.carpeta});
    porDescriptor(orden, r);
    orden.carpeta.clear();
}

}  // namespace comprobar
