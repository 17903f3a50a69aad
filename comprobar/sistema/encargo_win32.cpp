// comprobar's own helper processes on Windows, all in one job object.
#include <windows.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <utility>

#include "sistema/arranque_win32.h"
#include "sistema/encargo.h"
#include "sistema/rutas.h"
#include "sistema/senales.h"
#include "texto_ancho.h"

namespace comprobar {

using cimientos::ancho;
using cimientos::utf8;

namespace {

// Every encargo in one job, and the runs they start in jobs of their own within it: when
// comprobar goes, however it goes, they all go with it.
const Asa& trabajoDeEncargos() {
    static const Asa trabajo = [] {
        Asa t(CreateJobObjectW(nullptr, nullptr));
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limites{};
        limites.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (t) {
            SetInformationJobObject(t.h(), JobObjectExtendedLimitInformation, &limites,
                                    sizeof limites);
        }
        return t;
    }();
    return trabajo;
}

// The encargos still running, each process's handle by its id: an id names one process for as
// long as a handle to it is open, so it is closed only once the encargo is done with.
std::map<std::intptr_t, Asa>& enMarcha() {
    static std::map<std::intptr_t, Asa> procesos;
    return procesos;
}

std::vector<HANDLE> asasDe(const std::vector<Encargo>& encargos) {
    std::vector<HANDLE> asas;
    asas.reserve(encargos.size());
    for (const auto& e : encargos) {
        const auto i = enMarcha().find(e.id);
        asas.push_back(i != enMarcha().end() ? i->second.h() : nullptr);
    }
    return asas;
}

}  // namespace

std::optional<Encargo> encargar(const Orden& orden, const std::filesystem::path& salida,
                                const std::filesystem::path& error, std::string& problema) {
    const Asa& trabajo = trabajoDeEncargos();
    SECURITY_ATTRIBUTES heredar{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Asa archivo(CreateFileW(salida.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &heredar,
                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    Asa nada(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &heredar,
                         OPEN_EXISTING, 0, nullptr));
    Asa archivoError(error.empty()
                         ? nullptr
                         : CreateFileW(error.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                       &heredar, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!archivo || !nada || (!error.empty() && !archivoError)) {
        problema = "no se pudo crear «" + enUtf8(salida) + "»: " + mensajeDe(GetLastError());
        return std::nullopt;
    }
    const HANDLE paraError = archivoError ? archivoError.h() : archivo.h();
    // Our console, so that Ctrl-C reaches it too and a comprobar cleans up after its run;
    // without one, none shown.
    auto arrancado = arrancar(orden, {nada.h(), archivo.h(), paraError},
                              GetConsoleWindow() == nullptr ? CREATE_NO_WINDOW : 0, problema);
    if (!arrancado) {
        return std::nullopt;
    }
    if (trabajo) {
        AssignProcessToJobObject(trabajo.h(), arrancado->proceso.h());
    }
    ResumeThread(arrancado->hilo.h());
    const Encargo encargo{static_cast<std::intptr_t>(GetProcessId(arrancado->proceso.h()))};
    enMarcha()[encargo.id] = std::move(arrancado->proceso);
    return encargo;
}

std::optional<std::pair<std::size_t, int>> aguardarEncargo(const std::vector<Encargo>& encargos,
                                                           std::chrono::milliseconds plazo) {
    const auto hasta = std::chrono::steady_clock::now() + plazo;
    const std::vector<HANDLE> asas = asasDe(encargos);
    // MAXIMUM_WAIT_OBJECTS at a time; a short wait each, so an interruption is seen.
    while (!interrumpido() && std::chrono::steady_clock::now() < hasta) {
        for (std::size_t desde = 0; desde < asas.size(); desde += MAXIMUM_WAIT_OBJECTS) {
            const auto n = static_cast<DWORD>(
                std::min<std::size_t>(MAXIMUM_WAIT_OBJECTS, asas.size() - desde));
            const DWORD r = WaitForMultipleObjects(n, asas.data() + desde, FALSE, 50);
            if (r >= WAIT_OBJECT_0 && r < WAIT_OBJECT_0 + n) {
                const std::size_t i = desde + (r - WAIT_OBJECT_0);
                DWORD codigo = 0;
                GetExitCodeProcess(asas[i], &codigo);
                enMarcha().erase(encargos[i].id);
                return std::pair{i, codigo <= 255 ? static_cast<int>(codigo) : -1};
            }
            if (r == WAIT_FAILED) {
                return std::nullopt;
            }
        }
    }
    return std::nullopt;
}

void pararEncargos(const std::vector<Encargo>& encargos) {
    // A Ctrl-C at the console reached them as well: a while to stop their runs and remove
    // their folders. Then each is ended, and its own job ends its run with it.
    const std::vector<HANDLE> asas = asasDe(encargos);
    const DWORD demora = interrumpido() ? 5000 : 0;
    for (std::size_t desde = 0; desde < asas.size(); desde += MAXIMUM_WAIT_OBJECTS) {
        const auto n =
            static_cast<DWORD>(std::min<std::size_t>(MAXIMUM_WAIT_OBJECTS, asas.size() - desde));
        WaitForMultipleObjects(n, asas.data() + desde, TRUE, demora);
    }
    for (std::size_t i = 0; i < asas.size(); ++i) {
        if (asas[i] != nullptr) {
            TerminateProcess(asas[i], STATUS_CONTROL_C_EXIT);
            WaitForSingleObject(asas[i], INFINITE);
        }
        enMarcha().erase(encargos[i].id);
    }
    // The runs they started end with their jobs, a moment later: waited for, since a folder
    // that is a live program's own cannot be removed.
    const Asa& trabajo = trabajoDeEncargos();
    for (int i = 0; trabajo && i < 500; ++i) {
        JOBOBJECT_BASIC_ACCOUNTING_INFORMATION cuentas{};
        if (QueryInformationJobObject(trabajo.h(), JobObjectBasicAccountingInformation, &cuentas,
                                      sizeof cuentas, nullptr) == 0 ||
            cuentas.ActiveProcesses == 0) {
            break;
        }
        Sleep(10);
    }
}

}  // namespace comprobar
