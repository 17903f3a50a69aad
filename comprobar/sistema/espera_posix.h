// Whether a run waits for its input, as /proc tells it on Linux: what each thread of its
// processes is doing, from its state and the system call it sleeps in.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace comprobar {

/// What a thread is doing, as far as the typing needs to know.
enum class Hilo { ocupado, leyendoTerminal, quieto, sinPermiso };

/// The system call a thread sleeps in, as /proc/<pid>/task/<tid>/syscall gives it.
struct Llamada {
    long numero = -1;  // -1: blocked, but in no system call
    std::array<unsigned long, 6> argumentos{};
};

/// `texto`, a syscall file's line, read: nothing when the thread is running ("running") or
/// the line is not one.
std::optional<Llamada> leerLlamada(std::string_view texto);

/// The descriptors an epoll instance watches for input, from its /proc/<pid>/fdinfo file.
std::vector<int> vigiladosPorEpoll(std::string_view fdinfo);

/// The descriptors an array of struct pollfd, as `bytes` holds it, asks to read.
std::vector<int> vigiladosPorPoll(std::string_view bytes);

/// The descriptors below `cuantos` in an fd_set, as `bytes` holds it.
std::vector<int> vigiladosPorSelect(std::string_view bytes, std::size_t cuantos);

/// What thread `hilo` of process `pid` does: reading `terminal` (the run's, or /dev/tty) when
/// it sleeps in a read of it, or in a wait on several descriptors (poll, select, epoll) with
/// it among those it would read; `quieto` when it sleeps otherwise, is stopped or is gone;
/// `sinPermiso` when the system will not show its system call or what it waits on.
Hilo estadoDelHilo(pid_t pid, pid_t hilo, dev_t terminal);

/// What the threads of `procesos` say together.
struct Espera {
    bool leyendo = false;     // one reads the terminal: the run waits for input
    bool ocupado = false;     // one is running
    bool sinPermiso = false;  // one could not be seen: `leyendo` cannot be told
};

/// Every thread of `procesos` looked at once, at a run whose terminal is `terminal`.
Espera mirarHilos(const std::vector<pid_t>& procesos, dev_t terminal);

}  // namespace comprobar
