// bubblewrap around a class's runs.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "sistema.h"
#include "sistema/encargo.h"
#include "sistema/encierro.h"
#include "sistema/rutas.h"
#include "sistema/senales.h"
#include "sistema/ubicar.h"

namespace comprobar {

namespace {

// What bubblewrap is given for every run: no network nor any other namespace shared, no
// capabilities, the system read-only, a /dev and /proc of its own, and the folders where
// users and other runs keep their files hidden under empty ones.
std::vector<std::string> prefijoDe(const std::string& bwrap) {
    return {bwrap,
            "--die-with-parent",
            "--unshare-all",
            "--cap-drop",
            "ALL",
            "--ro-bind",
            "/",
            "/",
            "--dev",
            "/dev",
            "--proc",
            "/proc",
            "--tmpfs",
            "/tmp",
            "--tmpfs",
            "/var/tmp",
            "--tmpfs",
            "/home",
            "--tmpfs",
            "/root",
            "--tmpfs",
            "/run"};
}

// The hidden folder of a home that `archivo` is in, as /root/.pyenv holds an interpreter and
// all it runs; empty when there is none.
std::string carpetaDeInstalacion(const std::string& archivo) {
    for (const std::string_view casa : {"/root/", "/home/"}) {
        if (!archivo.starts_with(casa)) {
            continue;
        }
        // Past the user's own folder under /home.
        std::size_t inicio = casa.size();
        if (casa == "/home/") {
            inicio = archivo.find('/', inicio);
            if (inicio == std::string::npos) {
                return {};
            }
            ++inicio;
        }
        const auto fin = archivo.find('/', inicio);
        if (archivo.compare(inicio, 1, ".") == 0 && fin != std::string::npos) {
            return archivo.substr(0, fin);
        }
    }
    return {};
}

}  // namespace

Encierro encierroPosible() {
    std::string problema;
    const auto bwrap = ubicar("bwrap", problema);
    const std::string sinEncierro =
        ": los programas tienen red y pueden leer y escribir lo mismo que tú; solo los limitan "
        "el tiempo, la memoria y la salida, y su HOME es la carpeta de su caso.";
    if (!bwrap) {
        return {"", "Sin aislamiento (no está bubblewrap; instálalo: apt install bubblewrap)" +
                        sinEncierro};
    }
    // Tried as a run will use it: a system may have it and forbid the namespaces it needs.
    Orden prueba{prefijoDe(*bwrap), {}, {}};
    prueba.argumentos.insert(prueba.argumentos.end(), {"--", "/bin/true"});
    char plantilla[] = "/tmp/comprobar-bwrap-XXXXXX";
    const int fd = ::mkstemp(plantilla);
    std::optional<Encargo> e;
    if (fd >= 0) {
        ::close(fd);
        ::unlink(plantilla);
        e = encargar(prueba, plantilla, {}, problema);
    }
    std::optional<std::pair<std::size_t, int>> fin;
    while (e && !fin && !interrumpido()) {
        fin = esperarEncargo({*e}, std::chrono::seconds(1));
    }
    std::string porQue;
    (void)cimientos::leerArchivo(plantilla, 4096, porQue);
    ::unlink(plantilla);
    porQue.resize(std::min(porQue.size(), porQue.find('\n')));
    if (!fin || fin->second != 0) {
        return {"", "Sin aislamiento (bubblewrap no funciona aquí" +
                        (porQue.empty() ? std::string() : ": " + porQue) + ")" + sinEncierro};
    }
    return {*bwrap,
            "Aislamiento con bubblewrap: sin red; solo pueden escribir en un /tmp propio, que "
            "se borra al acabar (HOME es la carpeta de cada caso, dentro); no ven las carpetas "
            "personales, el /tmp de fuera ni la clase, ni pueden cambiar el resto."};
}

void encerrar(Orden& orden, const std::string& programa, const std::vector<std::string>& ocultas,
              const std::vector<std::string>& legibles) {
    if (programa.empty()) {
        return;
    }
    std::vector<std::string> r = prefijoDe(programa);
    for (const auto& o : ocultas) {
        r.insert(r.end(), {"--tmpfs", o});
    }
    // What it is given, read where it is; an interpreter installed in a hidden folder of a
    // home (pyenv, conda) with that whole folder.
    for (const auto& l : legibles) {
        r.insert(r.end(), {"--ro-bind", l, l});
        const auto instalado = carpetaDeInstalacion(l);
        if (!instalado.empty()) {
            r.insert(r.end(), {"--ro-bind", instalado, instalado});
        }
    }
    // The empty folders put over others are not a place to write either; only /tmp is, and
    // it goes with the run.
    for (const auto& vacia : {"/var/tmp", "/home", "/root", "/run"}) {
        r.insert(r.end(), {"--remount-ro", vacia});
    }
    for (const auto& o : ocultas) {
        r.insert(r.end(), {"--remount-ro", o});
    }
    r.insert(r.end(), {"--setenv", "TMPDIR", "/tmp", "--chdir", "/tmp", "--"});
    r.insert(r.end(), orden.argumentos.begin(), orden.argumentos.end());
    orden.argumentos = std::move(r);
    orden.carpeta.clear();
}

}  // namespace comprobar
