#include <windows.h>

#include <array>

#include "sistema/maquina.h"

namespace comprobar {

const Sistema kEsteSistema = Sistema::windows;
const std::string_view kExtensionEjecutable = ".exe";
const std::string_view kCompiladorC = "gcc";
const std::string_view kCompiladorCxx = "g++";
const std::string_view kPython = "python";

bool pausasVisibles() { return false; }

// The C++ library's count is 0 in the win32 thread model; the system's, every group's.
std::size_t nucleos() {
    const DWORD n = GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
    return n > 0 ? n : 1;
}

bool comoAdministrador() {
    HANDLE ficha = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &ficha)) {
        return false;
    }
    TOKEN_ELEVATION elevacion{};
    DWORD largo = 0;
    // A failed query counts as not elevated, and the answer is held in a variable so that the
    // token is closed either way.
    const bool elevado =
        GetTokenInformation(ficha, TokenElevation, &elevacion, sizeof elevacion, &largo) != 0 &&
        elevacion.TokenIsElevated != 0;
    CloseHandle(ficha);
    return elevado;
}

bool soloEnSuConsola() {
    // No console at all gives 0; one that a shell shares, more than us.
    std::array<DWORD, 2> procesos{};
    return GetConsoleProcessList(procesos.data(), static_cast<DWORD>(procesos.size())) == 1;
}

bool errorEsTerminal() {
    DWORD modo = 0;
    // GetConsoleMode fails on a file or a pipe, so its success is the answer; the mode is dropped.
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &modo) != 0;
}

}  // namespace comprobar
