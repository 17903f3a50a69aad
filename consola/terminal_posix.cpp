#include "terminal.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

namespace consola {

namespace {

// The mode to put back, shared with the signal handler; `activo` says it is to be put back.
termios guardado{};
volatile std::sig_atomic_t activo = 0;

constexpr int kSenales[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
struct sigaction anteriores[sizeof kSenales / sizeof kSenales[0]];

// Puts the terminal back, then lets the signal do what it did before we caught it.
extern "C" void alRecibirSenal(int senal) {
    if (activo != 0) {
        tcsetattr(STDIN_FILENO, TCSANOW, &guardado);
        activo = 0;
    }
    for (std::size_t i = 0; i < sizeof kSenales / sizeof kSenales[0]; ++i) {
        if (kSenales[i] == senal) {
            sigaction(senal, &anteriores[i], nullptr);
        }
    }
    (void)raise(senal);
}

}  // namespace

bool entradaEsTerminal() { return isatty(STDIN_FILENO) == 1; }

SinEco::SinEco() {
    if (tcgetattr(STDIN_FILENO, &guardado) != 0) {
        return;
    }
    struct sigaction captura {};
    captura.sa_handler = alRecibirSenal;
    sigemptyset(&captura.sa_mask);
    for (std::size_t i = 0; i < sizeof kSenales / sizeof kSenales[0]; ++i) {
        sigaction(kSenales[i], &captura, &anteriores[i]);
    }
    termios sinEco = guardado;
    sinEco.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
    activo = 1;
    // TCSANOW rather than TCSAFLUSH: what was typed ahead still belongs to the dialogue.
    tcsetattr(STDIN_FILENO, TCSANOW, &sinEco);
}

SinEco::~SinEco() {
    if (activo == 0) {
        return;
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &guardado);
    activo = 0;
    for (std::size_t i = 0; i < sizeof kSenales / sizeof kSenales[0]; ++i) {
        sigaction(kSenales[i], &anteriores[i], nullptr);
    }
}

}  // namespace consola
