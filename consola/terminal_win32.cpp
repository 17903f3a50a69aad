#include "terminal.h"

#include <windows.h>

namespace consola {

namespace {

// The mode to put back, shared with the control handler, which runs on a thread of its own.
DWORD guardado = 0;
volatile LONG activo = 0;

HANDLE entrada() { return GetStdHandle(STD_INPUT_HANDLE); }

void restaurar() {
    if (InterlockedExchange(&activo, 0) != 0) {
        SetConsoleMode(entrada(), guardado);
    }
}

// Ctrl-C, Ctrl-Break or closing the console: put the mode back and let the default handler end
// the program.
BOOL WINAPI alControl(DWORD) {
    restaurar();
    return FALSE;
}

}  // namespace

bool entradaEsTerminal() {
    DWORD modo = 0;
    return GetConsoleMode(entrada(), &modo) != 0;
}

SinEco::SinEco() {
    if (GetConsoleMode(entrada(), &guardado) == 0) {
        return;
    }
    SetConsoleCtrlHandler(alControl, TRUE);
    InterlockedExchange(&activo, 1);
    SetConsoleMode(entrada(), guardado & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
}

SinEco::~SinEco() {
    restaurar();
    SetConsoleCtrlHandler(alControl, FALSE);
}

}  // namespace consola
