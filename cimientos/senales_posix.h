// The signals that end a process by default and can be caught, for the POSIX code that puts
// things right before such an end (the terminal's mode, a half-written file).
#pragma once

#include <signal.h>

#include <vector>

namespace cimientos {

/// Every signal whose default action ends the process and that a handler may catch: the
/// classic ones and the real-time ones (SIGRTMIN to SIGRTMAX, known only at run time). Not
/// SIGPIPE, which the programs ignore so that a lost output is a failed write.
inline std::vector<int> senalesQueTerminan() {
    std::vector<int> senales = {
        SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE, SIGUSR1, SIGSEGV,
        SIGUSR2,   SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,  SIGSYS,
#ifdef SIGSTKFLT
        SIGSTKFLT,
#endif
#ifdef SIGPWR
        SIGPWR,
#endif
    };
    for (int senal = SIGRTMIN; senal <= SIGRTMAX; ++senal) {
        senales.push_back(senal);
    }
    return senales;
}

}  // namespace cimientos
