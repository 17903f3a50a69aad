#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "senales_posix.h"
#include "terminal.h"

namespace consola {

namespace {

// What to put right as the program ends or stops, shared with the signal handlers.
termios guardado{};
termios callado{};                          // `guardado` with echo off
volatile std::sig_atomic_t ecoApagado = 0;  // `callado` is in force, `guardado` is to be put back
volatile std::sig_atomic_t descartar = 0;   // what was typed and not read is to be dropped

// A program put in the background does not own the terminal: its mode and what is typed at it
// belong to another program.
bool enPrimerPlano() { return tcgetpgrp(STDIN_FILENO) == getpgrp(); }

// Only calls that are safe in a signal handler, here and in the handlers. errno is kept, since
// a handler may run between a failed call and the look at its errno.
void ponerModo(const termios& modo) {
    const int error = errno;
    tcsetattr(STDIN_FILENO, TCSANOW, &modo);
    errno = error;
}

void dejarTerminal() {
    if (ecoApagado != 0) {
        ponerModo(guardado);
        ecoApagado = 0;
    }
    if (descartar != 0 && enPrimerPlano()) {
        const int error = errno;
        tcflush(STDIN_FILENO, TCIFLUSH);
        errno = error;
    }
}

// Puts the terminal right, then lets the signal end the program as it would have: raised
// again with its default action, it is delivered as the handler returns (a fault, such as
// SIGSEGV, comes back at once from the instruction that caused it).
extern "C" void alRecibirSenal(int senal) {
    dejarTerminal();
    (void)std::signal(senal, SIG_DFL);
    (void)raise(senal);
}

// A handler for a stack that overflowed (SIGSEGV) cannot run on that stack.
void pilaDeSenales() {
    static char pila[64 * 1024];
    stack_t alterna{};
    alterna.ss_sp = pila;
    alterna.ss_size = sizeof pila;
    (void)sigaltstack(&alterna, nullptr);
}

// Ctrl-Z: the shell and whatever runs next get the terminal with echo on; the program then
// stops as it would have. Once continued, echo goes off again where it was off.
extern "C" void alDetener(int senal) {
    const int error = errno;
    const bool apagado = ecoApagado != 0;
    if (apagado && enPrimerPlano()) {
        tcsetattr(STDIN_FILENO, TCSANOW, &guardado);
    }
    struct sigaction antes {};
    struct sigaction porDefecto {};
    porDefecto.sa_handler = SIG_DFL;
    sigemptyset(&porDefecto.sa_mask);
    sigaction(senal, &porDefecto, &antes);
    sigset_t esta;
    sigemptyset(&esta);
    sigaddset(&esta, senal);
    sigprocmask(SIG_UNBLOCK, &esta, nullptr);
    (void)raise(senal);
    // Here once continued.
    sigprocmask(SIG_BLOCK, &esta, nullptr);
    sigaction(senal, &antes, nullptr);
    if (apagado && ecoApagado != 0 && enPrimerPlano()) {
        tcsetattr(STDIN_FILENO, TCSANOW, &callado);
    }
    errno = error;
}

// Continued after any stop, SIGSTOP included, whose shell may have put echo back on.
extern "C" void alContinuar(int) {
    if (ecoApagado != 0 && enPrimerPlano()) {
        ponerModo(callado);
    }
}

void alSalir() { dejarTerminal(); }

// Holds the handlers off while the mode and the flag that says which mode is in force change
// together. Not SIGTTOU: a program in the background must still stop rather than set the mode
// of a terminal that another program owns.
class SenalesRetenidas {
public:
    SenalesRetenidas() {
        sigset_t todas;
        sigfillset(&todas);
        sigdelset(&todas, SIGTTOU);
        sigdelset(&todas, SIGTTIN);
        sigprocmask(SIG_BLOCK, &todas, &antes_);
    }
    ~SenalesRetenidas() { sigprocmask(SIG_SETMASK, &antes_, nullptr); }
    SenalesRetenidas(const SenalesRetenidas&) = delete;
    SenalesRetenidas& operator=(const SenalesRetenidas&) = delete;

private:
    sigset_t antes_{};
};

void capturar(int senal, void (*manejador)(int), const sigset_t& mascara, int opciones) {
    // A signal ignored by whoever started the program stays ignored.
    struct sigaction antes {};
    if (sigaction(senal, nullptr, &antes) != 0 || antes.sa_handler != SIG_DFL) {
        return;
    }
    struct sigaction captura {};
    captura.sa_handler = manejador;
    captura.sa_mask = mascara;
    captura.sa_flags = opciones;
    sigaction(senal, &captura, nullptr);
}

void vigilar() {
    static bool vigilando = false;
    if (vigilando) {
        return;
    }
    vigilando = true;
    (void)std::atexit(alSalir);
    pilaDeSenales();
    const auto senales = cimientos::senalesQueTerminan();
    sigset_t mascara;
    sigemptyset(&mascara);
    for (const int senal : senales) {
        sigaddset(&mascara, senal);
    }
    sigaddset(&mascara, SIGTSTP);
    sigaddset(&mascara, SIGCONT);
    for (const int senal : senales) {
        capturar(senal, alRecibirSenal, mascara, SA_ONSTACK);
    }
    // A read waiting at the terminal goes on waiting after a stop.
    capturar(SIGTSTP, alDetener, mascara, SA_RESTART);
    capturar(SIGCONT, alContinuar, mascara, SA_RESTART);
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
    termios modo{};
    if (tcgetattr(STDIN_FILENO, &modo) != 0) {
        return;
    }
    vigilar();
    const SenalesRetenidas retenidas;
    guardado = modo;
    callado = modo;
    callado.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
    ecoApagado = 1;
    // TCSANOW rather than TCSAFLUSH: what was typed ahead still belongs to the dialogue.
    tcsetattr(STDIN_FILENO, TCSANOW, &callado);
}

SinEco::~SinEco() {
    const SenalesRetenidas retenidas;
    if (ecoApagado != 0) {
        tcsetattr(STDIN_FILENO, TCSANOW, &guardado);
        ecoApagado = 0;
    }
}

}  // namespace consola
