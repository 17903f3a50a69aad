// What holds a class's runs in on Windows: each run's job object, and nothing else.
#include <windows.h>

#include "sistema/encargo.h"
#include "sistema/encierro.h"

namespace comprobar {

// A program started with the same rights may open comprobar's process here: only its own
// job object holds it.
void cerrarseALosSuyos() {}

Encierro encierroPosible(const std::string&) {
    return {"",
            "en Windows no hay con qué aislarlos: cada caso corre en un objeto de trabajo que "
            "limita su tiempo y su memoria y termina todo lo que arranca, pero los programas "
            "tienen red y pueden leer y escribir lo mismo que tú",
            "para comprobar así, pídelo con --sin-aislamiento", false, ""};
}

void encerrar(Orden&, const std::string&, const Muros&) {}

std::string canonica(const std::string& ruta) { return ruta; }

}  // namespace comprobar
