#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "terminal.h"

namespace consola {

namespace {

// What to put right as the program ends, shared with the signal handler.
termios guardado{};
volatile std::sig_atomic_t ecoApagado = 0;  // `guardado` is to be put back
volatile std::sig_atomic_t descartar = 0;   // what was typed and not read is to be dropped

// The signals that end a process by default and can be caught.
constexpr int kSenales[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2,
                            SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ};

// Only calls that are safe in a signal handler.
void dejarTerminal() {
    if (ecoApagado != 0) {
        tcsetattr(STDIN_FILENO, TCSANOW, &guardado);
        ecoApagado = 0;
    }
    // A program put in the background does not own what is typed: it is for another program.
    if (descartar != 0 && tcgetpgrp(STDIN_FILENO) == getpgrp()) {
        tcflush(STDIN_FILENO, TCIFLUSH);
    }
}

// Puts the terminal right, then lets the signal end the program as it would have.
extern "C" void alRecibirSenal(int senal) {
    dejarTerminal();
    (void)std::signal(senal, SIG_DFL);
    (void)raise(senal);
}

void alSalir() { dejarTerminal(); }

void vigilar() {
    static bool vigilando = false;
    if (vigilando) {
        return;
    }
    vigilando = true;
    (void)std::atexit(alSalir);
    struct sigaction captura {};
    captura.sa_handler = alRecibirSenal;
    sigemptyset(&captura.sa_mask);
    for (const int senal : kSenales) {
        sigaddset(&captura.sa_mask, senal);
    }
    for (const int senal : kSenales) {
        // A signal ignored by whoever started the program stays ignored.
        struct sigaction antes {};
        if (sigaction(senal, nullptr, &antes) == 0 && antes.sa_handler == SIG_DFL) {
            sigaction(senal, &captura, nullptr);
        }
    }
}

}  // namespace

bool entradaEsTerminal() { return isatty(STDIN_FILENO) == 1; }

void descartarAlTerminar() {
    if (descartar == 0 && entradaEsTerminal()) {
        vigilar();
        descartar = 1;
    }
}

SinEco::SinEco() {
    if (tcgetattr(STDIN_FILENO, &guardado) != 0) {
        return;
    }
    vigilar();
    termios sinEco = guardado;
    sinEco.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
    ecoApagado = 1;
    // TCSANOW rather than TCSAFLUSH: what was typed ahead still belongs to the dialogue.
    tcsetattr(STDIN_FILENO, TCSANOW, &sinEco);
}

SinEco::~SinEco() {
    if (ecoApagado != 0) {
        tcsetattr(STDIN_FILENO, TCSANOW, &guardado);
        ecoApagado = 0;
    }
}

}  // namespace consola
