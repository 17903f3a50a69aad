/*
 * Notes console stop events in one flag, which the caller polls and then acts on.
 */
#include <windows.h>

#include "sistema/senales.h"

namespace comprobar {

namespace {

// Windows runs the handler on a thread of its own, hence the interlocked access.
volatile LONG interrupcion = 0;

BOOL WINAPI alInterrumpir(DWORD suceso) {
    if (suceso == CTRL_C_EVENT || suceso == CTRL_BREAK_EVENT || suceso == CTRL_CLOSE_EVENT) {
        InterlockedExchange(&interrupcion, 1);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

void atenderSenales() { SetConsoleCtrlHandler(alInterrumpir, TRUE); }

// Swapping 0 for 0 reads the flag without changing it.
bool interrumpido() { return InterlockedCompareExchange(&interrupcion, 0, 0) != 0; }

void terminarSiInterrumpido() {
    if (interrumpido()) {
        // As a console program ends at Ctrl-C.
        ExitProcess(STATUS_CONTROL_C_EXIT);
    }
}

}  // namespace comprobar
