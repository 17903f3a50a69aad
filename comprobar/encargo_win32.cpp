// What holds a class's runs in on Windows: each run's job object, and nothing else.
#include <windows.h>

#include "proceso.h"

namespace comprobar {

// A program started with the same rights may open comprobar's process here: only its own
// job object holds it.
void cerrarseALosSuyos() {}

// The C++ library's count is 0 in the win32 thread model; the system's, every group's.
std::size_t nucleos() {
    const DWORD n = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
    return n > 0 ? n : 1;
}

bool errorEsTerminal() {
    DWORD modo = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &modo) != 0;
}

Encierro encierroPosible() {
    return {"",
            "Sin aislamiento en Windows: cada caso corre en un objeto de trabajo que limita su "
            "tiempo y su memoria y termina todo lo que arranca, pero los programas tienen red y "
            "pueden leer y escribir lo mismo que tú; su HOME es la carpeta de su caso."};
}

void encerrar(Orden&, const std::string&, const std::vector<std::string>&,
              const std::vector<std::string>&) {}

}  // namespace comprobar
