#include "sistema/espera_posix.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "sistema/procesos_posix.h"

namespace comprobar {

namespace {

// System calls that wait on one descriptor, their first argument, and those that wait on
// several (x86-64 numbers).
constexpr std::array<long, 5> kLeer = {0, 17, 19, 295, 327};  // read, pread64, readv, preadv{,2}
constexpr std::array<long, 7> kVigilar = {7, 23, 232, 270, 271, 281, 441};  // poll, select, ...

bool esLaTerminal(const std::string& ruta, dev_t terminal) {
    struct stat st {};
    // /dev/tty is the same terminal for a program of that session.
    return ::stat(ruta.c_str(), &st) == 0 && S_ISCHR(st.st_mode) &&
           (st.st_rdev == terminal || st.st_rdev == makedev(5, 0));
}

template <std::size_t N>
bool entre(const std::array<long, N>& llamadas, long numero) {
    return std::find(llamadas.begin(), llamadas.end(), numero) != llamadas.end();
}

}  // namespace

std::optional<Llamada> leerLlamada(std::string_view texto) {
    const std::string linea(texto);
    const char* p = linea.c_str();
    char* fin = nullptr;
    Llamada r;
    r.numero = std::strtol(p, &fin, 10);
    if (fin == p) {
        return std::nullopt;  // "running"
    }
    for (auto& argumento : r.argumentos) {
        p = fin;
        argumento = std::strtoul(p, &fin, 16);
        if (fin == p) {
            break;  // blocked outside a call: no arguments
        }
    }
    return r;
}

Hilo estadoDelHilo(pid_t pid, pid_t hilo, dev_t terminal) {
    const std::string proceso = "/proc/" + std::to_string(pid);
    const std::string tarea = proceso + "/task/" + std::to_string(hilo);
    const std::string stat = leerTexto(tarea + "/stat");
    const auto cierre = stat.rfind(')');
    if (cierre == std::string::npos || cierre + 2 >= stat.size()) {
        return Hilo::quieto;  // gone
    }
    const char estado = stat[cierre + 2];
    if (estado == 'Z' || estado == 'X' || estado == 'T' || estado == 't') {
        return Hilo::quieto;
    }
    if (estado != 'S') {
        return Hilo::ocupado;
    }
    int error = 0;
    const std::string texto = leerTexto(tarea + "/syscall", error);
    if (texto.empty()) {
        // Gone meanwhile, or a system that will not show it.
        return error == EACCES || error == EPERM ? Hilo::sinPermiso : Hilo::quieto;
    }
    const auto llamada = leerLlamada(texto);
    if (!llamada) {
        return Hilo::ocupado;
    }
    if (entre(kLeer, llamada->numero)) {
        return esLaTerminal(proceso + "/fd/" + std::to_string(llamada->argumentos[0]), terminal)
                   ? Hilo::leyendoTerminal
                   : Hilo::quieto;
    }
    if (entre(kVigilar, llamada->numero)) {
        return esLaTerminal(proceso + "/fd/0", terminal) ? Hilo::leyendoTerminal : Hilo::quieto;
    }
    return Hilo::quieto;
}

Espera mirarHilos(const std::vector<pid_t>& procesos, dev_t terminal) {
    Espera r;
    for (const pid_t pid : procesos) {
        DIR* d = ::opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
        if (d == nullptr) {
            continue;
        }
        while (const dirent* t = ::readdir(d)) {
            if (t->d_name[0] == '.') {
                continue;
            }
            switch (estadoDelHilo(pid, static_cast<pid_t>(std::strtol(t->d_name, nullptr, 10)), terminal)) {
                case Hilo::ocupado:
                    r.ocupado = true;
                    break;
                case Hilo::leyendoTerminal:
                    r.leyendo = true;
                    break;
                case Hilo::sinPermiso:
                    r.sinPermiso = true;
                    break;
                case Hilo::quieto:
                    break;
            }
        }
        ::closedir(d);
    }
    return r;
}

}  // namespace comprobar
