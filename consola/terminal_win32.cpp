#include <windows.h>

#include <cstdlib>

#include "terminal.h"

namespace consola {

namespace {

// What to put right as the program ends, shared with the control handler, which runs on a
// thread of its own.
DWORD guardado = 0;
volatile LONG ecoApagado = 0;  // `guardado` is to be put back
volatile LONG descartar = 0;   // what was typed and not read is to be dropped

HANDLE entrada() { return GetStdHandle(STD_INPUT_HANDLE); }

void dejarConsola() {
    if (InterlockedExchange(&ecoApagado, 0) != 0) {
        SetConsoleMode(entrada(), guardado);
    }
    if (descartar != 0) {
        FlushConsoleInputBuffer(entrada());
    }
}

// Ctrl-C, Ctrl-Break or closing the console: put the console right and let the default handler
// end the program.
BOOL WINAPI alControl(DWORD) {
    dejarConsola();
    return FALSE;
}

void alSalir() { dejarConsola(); }

void vigilar() {
    static bool vigilando = false;
    if (vigilando) {
        return;
    }
    vigilando = true;
    (void)std::atexit(alSalir);
    SetConsoleCtrlHandler(alControl, TRUE);
}

}  // namespace

bool entradaEsTerminal() {
    DWORD modo = 0;
    return GetConsoleMode(entrada(), &modo) != 0;
}

void descartarAlTerminar() {
    if (descartar == 0 && entradaEsTerminal()) {
        vigilar();
        InterlockedExchange(&descartar, 1);
    }
}

SinEco::SinEco() {
    if (GetConsoleMode(entrada(), &guardado) == 0) {
        return;
    }
    vigilar();
    InterlockedExchange(&ecoApagado, 1);
    // Line input off too: a line the console edits goes into its history, where Up at the next
    // prompt would show it. The reader puts the answer together itself, key by key, Ctrl-C
    // included (processed input off).
    SetConsoleMode(entrada(), guardado & ~static_cast<DWORD>(ENABLE_ECHO_INPUT | ENABLE_LINE_INPUT |
                                                             ENABLE_PROCESSED_INPUT));
}

SinEco::~SinEco() {
    if (InterlockedExchange(&ecoApagado, 0) != 0) {
        SetConsoleMode(entrada(), guardado);
    }
}

}  // namespace consola
