#include <signal.h>
#include <sys/prctl.h>

#include <csignal>
#include <initializer_list>

#include "sistema/senales.h"

namespace comprobar {

namespace {

volatile std::sig_atomic_t senalRecibida = 0;

extern "C" void alInterrumpir(int senal) { senalRecibida = senal; }

}  // namespace

void atenderSenales() {
    (void)std::signal(SIGPIPE, SIG_IGN);
    // Whatever a run leaves behind when its parent goes comes back to comprobar, to be stopped.
    (void)::prctl(PR_SET_CHILD_SUBREAPER, 1);
    struct sigaction accion {};
    accion.sa_handler = alInterrumpir;
    sigemptyset(&accion.sa_mask);
    for (const int senal : {SIGINT, SIGTERM, SIGHUP}) {
        ::sigaction(senal, &accion, nullptr);
    }
}

bool interrumpido() { return senalRecibida != 0; }

void terminarSiInterrumpido() {
    const int senal = senalRecibida;
    if (senal != 0) {
        (void)std::signal(senal, SIG_DFL);
        (void)::raise(senal);
    }
}

}  // namespace comprobar
