// A run on Windows: the program on pipes, its whole tree in a job object; one that reads the
// keyboard itself reads its input at a console of its own (teclado_win32.h).
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <memory>
#include <utility>

#include "sistema/arranque_win32.h"
#include "sistema/hijo.h"
#include "sistema/senales.h"
#include "sistema/teclado_win32.h"
#include "texto_ancho.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace comprobar {

using cimientos::ancho;
using cimientos::utf8;

namespace {

constexpr DWORD kCuotaEntrada = 65536;

// How many times the end of input is typed at a console: enough for every read our programs
// make past it (login's six answers). Each one there is a key that is read once, and a program
// that goes on reading keys past them waits, as at a console nobody types at.
constexpr std::size_t kFinesEnConsola = 8;

DWORD enTuberia(HANDLE lector) {
    DWORD n = 0;
    return PeekNamedPipe(lector, nullptr, 0, nullptr, &n, nullptr) != 0 ? n : 0;
}

// Short naps between looks: a pipe tells no one it filled or emptied. A high-resolution timer
// where there is one, so that a nap is a millisecond and not a tick of the system clock.
class Siesta {
public:
    Siesta()
        : reloj_(CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                        TIMER_ALL_ACCESS)) {
        if (!reloj_) {
            reloj_ = Asa(CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS));
        }
    }
    // About a millisecond, less if `despertador` is signalled first.
    void dormir(HANDLE despertador) {
        LARGE_INTEGER cuando{};
        cuando.QuadPart = -10000;  // relative, in hundreds of nanoseconds
        if (reloj_ && SetWaitableTimer(reloj_.h(), &cuando, 0, nullptr, nullptr, FALSE) != 0) {
            const std::array<HANDLE, 2> asas{reloj_.h(), despertador};
            WaitForMultipleObjects(despertador != nullptr ? 2 : 1, asas.data(), FALSE, INFINITE);
        } else if (despertador != nullptr) {
            WaitForSingleObject(despertador, 1);
        } else {
            Sleep(1);
        }
    }

private:
    Asa reloj_;
};

// Under Wine an unhandled exception starts winedbg, whatever the error mode: it writes its report
// onto the child's own output and takes half a second. The job tells of each process it gets, so
// the debugger is stopped as it appears, before it attaches; the child then ends with the
// exception's code, as on Windows.
class SinDepurador {
public:
    explicit SinDepurador(HANDLE trabajo) {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        if (ntdll == nullptr || GetProcAddress(ntdll, "wine_get_version") == nullptr) {
            return;
        }
        puerto_ = Asa(CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1));
        JOBOBJECT_ASSOCIATE_COMPLETION_PORT asociacion{};
        asociacion.CompletionKey = trabajo;
        asociacion.CompletionPort = puerto_.h();
        if (puerto_ && SetInformationJobObject(trabajo, JobObjectAssociateCompletionPortInformation,
                                               &asociacion, sizeof asociacion) == 0) {
            puerto_.cerrar();
        }
    }

    void vigilar() {
        DWORD mensaje = 0;
        ULONG_PTR clave = 0;
        LPOVERLAPPED dato = nullptr;
        while (puerto_ && GetQueuedCompletionStatus(puerto_.h(), &mensaje, &clave, &dato, 0) != 0) {
            if (mensaje == JOB_OBJECT_MSG_NEW_PROCESS) {
                // The message carries the process id in place of an OVERLAPPED.
                const auto id = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(dato));
                Asa proceso(
                    OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE,
                                FALSE, id));
                if (proceso) {
                    nuevos_.push_back(std::move(proceso));
                }
            }
        }
        // A process just made has no name to ask for yet: it is asked again on the next look.
        std::erase_if(nuevos_, [](const Asa& proceso) {
            std::array<wchar_t, MAX_PATH> ruta{};
            auto largo = static_cast<DWORD>(ruta.size());
            if (QueryFullProcessImageNameW(proceso.h(), 0, ruta.data(), &largo) == 0) {
                return WaitForSingleObject(proceso.h(), 0) == WAIT_OBJECT_0;
            }
            std::wstring_view nombre(ruta.data(), largo);
            nombre.remove_prefix(std::min(nombre.size(), nombre.find_last_of(L"\\/") + 1));
            if (compararNombres(nombre, L"winedbg.exe") == CSTR_EQUAL) {
                TerminateProcess(proceso.h(), 1);
            }
            return true;
        });
    }

private:
    Asa puerto_;
    std::vector<Asa> nuevos_;
};

// The job's limit on each process's memory refuses an allocation past it on Windows; Wine keeps
// no such limit, so there what a process has committed is looked at every few milliseconds and
// the run stopped, as a program ends that was refused and could not go on.
class Medidor {
public:
    Medidor(HANDLE trabajo, std::size_t tope) : trabajo_(trabajo), tope_(tope) {}

    // True when a process of the job has committed more than the limit.
    bool sobrepasado() {
        const auto ahora = std::chrono::steady_clock::now();
        if (tope_ == 0 || ahora < siguiente_) {
            return false;
        }
        siguiente_ = ahora + std::chrono::milliseconds(5);
        // The list's two counts, then the ids, as many as fit.
        std::array<ULONG_PTR, 66> lista{};
        if (QueryInformationJobObject(trabajo_, JobObjectBasicProcessIdList, lista.data(),
                                      sizeof lista, nullptr) == 0) {
            return false;
        }
        constexpr std::size_t kCabeza = offsetof(JOBOBJECT_BASIC_PROCESS_ID_LIST, ProcessIdList);
        JOBOBJECT_BASIC_PROCESS_ID_LIST cabeza{};
        std::memcpy(&cabeza, lista.data(), kCabeza);
        const std::size_t desde = kCabeza / sizeof(ULONG_PTR);
        const std::size_t n =
            std::min<std::size_t>(cabeza.NumberOfProcessIdsInList, lista.size() - desde);
        for (std::size_t i = desde; i < desde + n; ++i) {
            const Asa proceso(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ,
                                          FALSE, static_cast<DWORD>(lista[i])));
            PROCESS_MEMORY_COUNTERS contadores{};
            contadores.cb = sizeof contadores;
            if (proceso && GetProcessMemoryInfo(proceso.h(), &contadores, sizeof contadores) != 0 &&
                contadores.PagefileUsage > tope_) {
                return true;
            }
        }
        return false;
    }

private:
    HANDLE trabajo_;
    std::size_t tope_;
    std::chrono::steady_clock::time_point siguiente_;
};

// The unhandled-exception codes are NTSTATUS errors, 0xC0000000 to 0xCFFFFFFF; any other number
// is an exit status, exit(-1)'s 0xFFFFFFFF included.
bool esExcepcion(DWORD codigo) { return (codigo & 0xF0000000UL) == 0xC0000000UL; }

}  // namespace

// The run: the child's three pipes, and a reading end of its input kept by us, which tells
// what the child has not taken yet. Every read is of what a pipe already holds, so neither
// stream waits on the other nor on the typing.
struct Hijo::Estado {
    Asa entrada, lector, salida, error, proceso, trabajo;
    std::unique_ptr<SinDepurador> sinDepurador;
    std::unique_ptr<Medidor> medidor;
    // Its input, where it is a console's keyboard; the pipe's ends above are then closed.
    std::unique_ptr<Teclado> teclado;
    std::size_t fines = 0;
    Siesta siesta;
    DWORD cuota = kCuotaEntrada;
    bool terminado = false;
    std::vector<char> bloque = std::vector<char>(65536);

    // Reads what has arrived on `asa`; closes it at end of stream. True if anything came.
    bool leer(Asa& asa, std::string& destino, std::size_t& llegados) {
        bool algo = false;
        // Bounded, so a runaway writer does not keep the typing waiting.
        for (int vuelta = 0; asa && vuelta < 64; ++vuelta) {
            DWORD hay = 0;
            if (PeekNamedPipe(asa.h(), nullptr, 0, nullptr, &hay, nullptr) == 0) {
                asa.cerrar();  // broken: every writing end is closed and nothing is left
                return true;
            }
            if (hay == 0) {
                break;
            }
            DWORD leidos = 0;
            const auto pedidos = static_cast<DWORD>(std::min<std::size_t>(hay, bloque.size()));
            if (ReadFile(asa.h(), bloque.data(), pedidos, &leidos, nullptr) == 0) {
                asa.cerrar();
                return true;
            }
            guardar(destino, llegados, bloque.data(), leidos);
            algo = true;
        }
        return algo;
    }

    void cerrarEntrada() {
        entrada.cerrar();
        lector.cerrar();
    }

    // The three pipes, the child's ends (input, output, error) in `delHijo`, inheritable.
    bool abrirTuberias(std::array<Asa, 3>& delHijo, std::string& problema) {
        if (!tuberia(delHijo[0], entrada, kCuotaEntrada) || !tuberia(salida, delHijo[1], 65536) ||
            !tuberia(error, delHijo[2], 65536) || !heredable(delHijo[0]) ||
            !heredable(delHijo[1]) || !heredable(delHijo[2])) {
            problema = "no se pudo crear una tubería: " + mensajeDe(GetLastError());
            return false;
        }
        HANDLE copia = nullptr;
        if (DuplicateHandle(GetCurrentProcess(), delHijo[0].h(), GetCurrentProcess(), &copia, 0,
                            FALSE, DUPLICATE_SAME_ACCESS) == 0) {
            problema = "no se pudo crear una tubería: " + mensajeDe(GetLastError());
            return false;
        }
        lector = Asa(copia);
        DWORD salidaCuota = 0, entradaCuota = 0;
        if (GetNamedPipeInfo(lector.h(), nullptr, &salidaCuota, &entradaCuota, nullptr) != 0 &&
            entradaCuota > 0) {
            cuota = std::min(cuota, entradaCuota);
        }
        return true;
    }

    // The whole tree in one job, so that a stop reaches whatever the child started.
    bool prepararTrabajo(const Orden& orden, std::string& problema) {
        trabajo = Asa(CreateJobObjectW(nullptr, nullptr));
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limites{};
        limites.BasicLimitInformation.LimitFlags =
            JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
        if (orden.memoria > 0) {
            limites.BasicLimitInformation.LimitFlags |= JOB_OBJECT_LIMIT_PROCESS_MEMORY;
            limites.ProcessMemoryLimit = orden.memoria;
        }
        if (orden.cpu.count() > 0) {
            // In units of 100 ns of user time, per process. A pipe shows no first wait for
            // input to count from: the start's allowance is in the limit from the start.
            limites.BasicLimitInformation.LimitFlags |= JOB_OBJECT_LIMIT_PROCESS_TIME;
            limites.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart =
                static_cast<LONGLONG>((orden.cpu + kCpuDeArranque).count()) * 10000;
        }
        if (!trabajo || SetInformationJobObject(trabajo.h(), JobObjectExtendedLimitInformation,
                                                &limites, sizeof limites) == 0) {
            problema = "no se pudo preparar la ejecución: " + mensajeDe(GetLastError());
            return false;
        }
        sinDepurador = std::make_unique<SinDepurador>(trabajo.h());
        medidor = std::make_unique<Medidor>(trabajo.h(), orden.memoria);
        return true;
    }
};

Hijo::Hijo(std::unique_ptr<Estado> e) : e_(std::move(e)) {}

Hijo::~Hijo() { parar(); }

std::unique_ptr<Hijo> Hijo::lanzar(const Orden& orden, std::string& problema) {
    auto e = std::make_unique<Estado>();
    std::array<Asa, 3> delHijo;
    if (!e->abrirTuberias(delHijo, problema) || !e->prepararTrabajo(orden, problema)) {
        return nullptr;
    }
    HANDLE entrada = delHijo[0].h();
    if (orden.consola) {
        e->teclado = Teclado::abrir(problema);
        if (!e->teclado) {
            return nullptr;
        }
        e->cerrarEntrada();
        entrada = e->teclado->entrada();
    }
    auto arrancado = arrancar(orden, {entrada, delHijo[1].h(), delHijo[2].h()},
                              e->teclado ? 0 : CREATE_NO_WINDOW, problema,
                              e->teclado ? e->teclado->consola() : nullptr);
    if (!arrancado) {
        return nullptr;
    }
    e->proceso = std::move(arrancado->proceso);
    if (AssignProcessToJobObject(e->trabajo.h(), e->proceso.h()) == 0) {
        problema = porQueNoArranca(orden.argumentos[0], GetLastError(), ancho(orden.argumentos[0]));
        TerminateProcess(e->proceso.h(), 1);
        return nullptr;
    }
    ResumeThread(arrancado->hilo.h());
    return std::unique_ptr<Hijo>(new Hijo(std::move(e)));
}

// A pipe does not tell a program waiting for input from a busy one.
bool Hijo::pausasCiertas() const { return false; }

void Hijo::recoger(std::chrono::microseconds plazo, Resultado& r) {
    e_->sinDepurador->vigilar();
    if (e_->teclado) {
        e_->teclado->vaciar();
    }
    if (!e_->terminado && e_->medidor->sobrepasado()) {
        TerminateJobObject(e_->trabajo.h(), static_cast<UINT>(STATUS_NO_MEMORY));
    }
    const bool a = e_->leer(e_->salida, r.salida, r.llegados);
    const bool b = e_->leer(e_->error, r.error, r.llegadosError);
    if (!a && !b && plazo.count() > 0) {
        e_->siesta.dormir(e_->terminado ? nullptr : e_->proceso.h());
        e_->leer(e_->salida, r.salida, r.llegados);
        e_->leer(e_->error, r.error, r.llegadosError);
    }
}

std::string Hijo::tecleable(std::string_view linea) const { return std::string(linea); }

std::size_t Hijo::teclear(std::string_view texto) {
    if (e_->teclado) {
        return e_->terminado ? texto.size() : e_->teclado->teclear(texto);
    }
    if (!e_->entrada) {
        return texto.size();
    }
    const DWORD pendiente = enTuberia(e_->lector.h());
    // No more than there is room for, so the write never waits for the child.
    if (pendiente >= e_->cuota) {
        return 0;
    }
    const auto n = static_cast<DWORD>(std::min<std::size_t>(
        {texto.size(), std::size_t{e_->cuota - pendiente}, e_->bloque.size()}));
    DWORD escritos = 0;
    if (WriteFile(e_->entrada.h(), texto.data(), n, &escritos, nullptr) == 0) {
        e_->cerrarEntrada();  // it closed its input: nothing more can be typed
        return texto.size();
    }
    return escritos;
}

bool Hijo::enPausa() {
    if (e_->teclado) {
        return !e_->terminado && e_->fines < kFinesEnConsola && e_->teclado->leido();
    }
    return e_->entrada && enTuberia(e_->lector.h()) == 0;
}

// Closing the pipe: a pipe has no end of input but its end. At a console, Ctrl-Z and Enter,
// typed again each time it reads again, kFinesEnConsola times at most.
void Hijo::finDeEntrada() {
    if (e_->teclado) {
        e_->teclado->finDeEntrada();
        ++e_->fines;
    } else {
        e_->cerrarEntrada();
    }
}

bool Hijo::terminado() {
    if (!e_->terminado && WaitForSingleObject(e_->proceso.h(), 0) == WAIT_OBJECT_0) {
        e_->terminado = true;
        e_->cerrarEntrada();
    }
    return e_->terminado;
}

void Hijo::parar() {
    if (e_->trabajo) {
        TerminateJobObject(e_->trabajo.h(), 1);
        WaitForSingleObject(e_->proceso.h(), 5000);
    }
}

void Hijo::fin(Resultado& r) const {
    DWORD codigo = 0;
    GetExitCodeProcess(e_->proceso.h(), &codigo);
    r.fin = esExcepcion(codigo) ? Resultado::Fin::excepcion : Resultado::Fin::normal;
    r.codigo = codigo;
}

}  // namespace comprobar
