// The roles comprobar plays for its own processes, each asked for by a command line no one
// types: the probe of a run set apart, a run's console's keyboard, a class's worker.
#include "clase/protocolo.h"
#include "modos/modos.h"
#include "sistema/aparte.h"
#include "sistema/encargo.h"
#include "sistema/hijo.h"
#include "sistema/maquina.h"

namespace comprobar {

std::optional<int> comoAyudante(const std::vector<std::string>& args) {
    // Asked by the class mode in the sandbox it will run its comprobars in.
    if (args.size() == 2 && args[1] == "--probar-aparte") {
        return probarAparte();
    }
    // Our own first step at a console made for a run, which needs one.
    if (args.size() == 2 && args[1] == "--teclado" && consolasPropias()) {
        return abrirTeclado();
    }
    if (const auto peticion = leerPeticion(args)) {
        cerrarseALosSuyos();
        return comprobarParaLaClase(*peticion);
    }
    return std::nullopt;
}

}  // namespace comprobar
