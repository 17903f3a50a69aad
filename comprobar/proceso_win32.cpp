#include <windows.h>

#include <algorithm>
#include <array>
#include <cwchar>
#include <memory>
#include <utility>

#include "hijo.h"
#include "proceso.h"
#include "texto_ancho.h"

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace comprobar {

namespace {

using cimientos::ancho;
using cimientos::utf8;

// A handle closed when it goes out of scope.
class Asa {
public:
    explicit Asa(HANDLE h = nullptr) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
    Asa(Asa&& otra) noexcept : h_(std::exchange(otra.h_, nullptr)) {}
    Asa& operator=(Asa&& otra) noexcept {
        if (this != &otra) {
            cerrar();
            h_ = std::exchange(otra.h_, nullptr);
        }
        return *this;
    }
    Asa(const Asa&) = delete;
    Asa& operator=(const Asa&) = delete;
    ~Asa() { cerrar(); }
    HANDLE h() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }
    void cerrar() {
        if (h_ != nullptr) {
            CloseHandle(h_);
            h_ = nullptr;
        }
    }

private:
    HANDLE h_;
};

// The system's words for `codigo`, with `sujeto` where they name the file.
std::string mensajeDe(DWORD codigo, std::wstring_view sujeto = L"") {
    wchar_t* texto = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, codigo, 0, reinterpret_cast<LPWSTR>(&texto), 0, nullptr);
    std::wstring r(texto != nullptr ? texto : L"", n);
    LocalFree(texto);
    for (auto i = r.find(L"%1"); i != std::wstring::npos; i = r.find(L"%1", i + sujeto.size())) {
        r.replace(i, 2, sujeto);
    }
    while (!r.empty() && (r.back() == L'\n' || r.back() == L'\r' || r.back() == L'.')) {
        r.pop_back();
    }
    return r.empty() ? "error " + std::to_string(codigo) : utf8(r);
}

constexpr DWORD kCuotaEntrada = 65536;

// Both ends not inheritable: the child's end is made so on its own, and only it is handed over.
bool tuberia(Asa& lector, Asa& escritor, DWORD tamano) {
    HANDLE l = nullptr, e = nullptr;
    if (CreatePipe(&l, &e, nullptr, tamano) == 0) {
        return false;
    }
    lector = Asa(l);
    escritor = Asa(e);
    return true;
}

bool heredable(const Asa& a) { return SetHandleInformation(a.h(), HANDLE_FLAG_INHERIT, 1) != 0; }

// Quoted so that CommandLineToArgvW and the C runtime give back `argumento` as it is: only
// backslashes before a quote, or before the closing one, are doubled.
void citar(std::wstring& linea, std::wstring_view argumento) {
    if (!argumento.empty() && argumento.find_first_of(L" \t\n\v\"") == std::wstring_view::npos) {
        linea += argumento;
        return;
    }
    linea += L'"';
    std::size_t barras = 0;
    for (const wchar_t c : argumento) {
        if (c == L'\\') {
            ++barras;
            continue;
        }
        linea.append(c == L'"' ? 2 * barras + 1 : barras, L'\\');
        barras = 0;
        linea += c;
    }
    linea.append(2 * barras, L'\\');
    linea += L'"';
}

std::wstring lineaDeOrdenes(const std::vector<std::string>& argumentos) {
    std::wstring linea;
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        const std::wstring argumento = ancho(argumentos[i]);
        if (i > 0) {
            linea += L' ';
        }
        // The program's name is read up to the next quote, backslashes and all.
        if (i == 0 && argumento.find(L'"') == std::wstring::npos) {
            linea += L'"' + argumento + L'"';
        } else {
            citar(linea, argumento);
        }
    }
    return linea;
}

// The name of an entry: up to the first '=' past the start, as "=C:=C:\x" names "=C:".
std::wstring_view nombreDe(std::wstring_view entrada) {
    return entrada.substr(0, entrada.find(L'=', 1));
}

int compararNombres(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE);
}

// Ours with `orden.entorno` on top, sorted by name without regard to case, as Windows keeps it.
std::vector<wchar_t> entornoDelHijo(const Orden& orden) {
    std::vector<std::wstring> entradas;
    if (wchar_t* actual = GetEnvironmentStringsW(); actual != nullptr) {
        for (const wchar_t* p = actual; *p != L'\0'; p += std::wcslen(p) + 1) {
            entradas.emplace_back(p);
        }
        FreeEnvironmentStringsW(actual);
    }
    for (const auto& [nombre, valor] : orden.entorno) {
        const std::wstring n = ancho(nombre);
        std::erase_if(entradas, [&](const std::wstring& e) {
            return compararNombres(nombreDe(e), n) == CSTR_EQUAL;
        });
        entradas.push_back(n + L"=" + ancho(valor));
    }
    std::stable_sort(entradas.begin(), entradas.end(), [](const auto& a, const auto& b) {
        return compararNombres(nombreDe(a), nombreDe(b)) == CSTR_LESS_THAN;
    });
    std::vector<wchar_t> bloque;
    for (const auto& e : entradas) {
        bloque.insert(bloque.end(), e.begin(), e.end());
        bloque.push_back(L'\0');
    }
    bloque.push_back(L'\0');
    if (entradas.empty()) {
        bloque.push_back(L'\0');
    }
    return bloque;
}

// The attribute that hands the child just `asas`; null where the system will not make one.
class SoloEstas {
public:
    // `n` distinct handles from `asas`.
    SoloEstas(HANDLE* asas, std::size_t n) {
        SIZE_T tamano = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &tamano);
        void* memoria = tamano > 0 ? HeapAlloc(GetProcessHeap(), 0, tamano) : nullptr;
        if (memoria == nullptr) {
            return;
        }
        auto* lista = static_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(memoria);
        if (InitializeProcThreadAttributeList(lista, 1, 0, &tamano) == 0) {
            HeapFree(GetProcessHeap(), 0, memoria);
            return;
        }
        lista_ = lista;
        if (UpdateProcThreadAttribute(lista, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, asas,
                                      sizeof(HANDLE) * n, nullptr, nullptr) == 0) {
            liberar();
        }
    }
    SoloEstas(const SoloEstas&) = delete;
    SoloEstas& operator=(const SoloEstas&) = delete;
    ~SoloEstas() { liberar(); }
    LPPROC_THREAD_ATTRIBUTE_LIST lista() const { return lista_; }

private:
    void liberar() {
        if (lista_ != nullptr) {
            DeleteProcThreadAttributeList(lista_);
            HeapFree(GetProcessHeap(), 0, lista_);
            lista_ = nullptr;
        }
    }
    LPPROC_THREAD_ATTRIBUTE_LIST lista_ = nullptr;
};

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

// The unhandled-exception codes are NTSTATUS errors, 0xC0000000 to 0xCFFFFFFF; any other number
// is an exit status, exit(-1)'s 0xFFFFFFFF included.
bool esExcepcion(DWORD codigo) { return (codigo & 0xF0000000UL) == 0xC0000000UL; }

// Why a program could not be started, in words a learner can act on.
std::string porQueNoArranca(const std::string& programa, DWORD fallo, const std::wstring& ruta) {
    switch (fallo) {
        case ERROR_BAD_EXE_FORMAT:
        case ERROR_EXE_MACHINE_TYPE_MISMATCH:
            return "«" + programa +
                   "» no es un programa de Windows: si es un guion, di con qué se ejecuta (por "
                   "ejemplo, python " +
                   programa + ")";
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return "no existe «" + programa + "»";
        case ERROR_ACCESS_DENIED:
            return "no tienes permiso para ejecutar «" + programa + "»";
        default:
            return "no se pudo ejecutar «" + programa + "»: " + mensajeDe(fallo, ruta);
    }
}

volatile LONG interrupcion = 0;

BOOL WINAPI alInterrumpir(DWORD suceso) {
    if (suceso == CTRL_C_EVENT || suceso == CTRL_BREAK_EVENT || suceso == CTRL_CLOSE_EVENT) {
        InterlockedExchange(&interrupcion, 1);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

// The run: the child's three pipes, and a reading end of its input kept by us, which tells
// what the child has not taken yet. Every read is of what a pipe already holds, so neither
// stream waits on the other nor on the typing.
struct Hijo::Estado {
    Asa entrada, lector, salida, error, proceso, trabajo;
    std::unique_ptr<SinDepurador> sinDepurador;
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
};

Hijo::Hijo(std::unique_ptr<Estado> e) : e_(std::move(e)) {}

Hijo::~Hijo() { parar(); }

std::unique_ptr<Hijo> Hijo::lanzar(const Orden& orden, std::string& problema) {
    auto e = std::make_unique<Estado>();
    Asa entradaHijo, salidaHijo, errorHijo;
    if (!tuberia(entradaHijo, e->entrada, kCuotaEntrada) ||
        !tuberia(e->salida, salidaHijo, 65536) || !tuberia(e->error, errorHijo, 65536) ||
        !heredable(entradaHijo) || !heredable(salidaHijo) || !heredable(errorHijo)) {
        problema = "no se pudo crear una tubería: " + mensajeDe(GetLastError());
        return nullptr;
    }
    HANDLE copia = nullptr;
    if (DuplicateHandle(GetCurrentProcess(), entradaHijo.h(), GetCurrentProcess(), &copia, 0, FALSE,
                        DUPLICATE_SAME_ACCESS) == 0) {
        problema = "no se pudo crear una tubería: " + mensajeDe(GetLastError());
        return nullptr;
    }
    e->lector = Asa(copia);
    DWORD salidaCuota = 0, entradaCuota = 0;
    if (GetNamedPipeInfo(e->lector.h(), nullptr, &salidaCuota, &entradaCuota, nullptr) != 0 &&
        entradaCuota > 0) {
        e->cuota = std::min(e->cuota, entradaCuota);
    }

    // The whole tree in one job, so that a stop reaches whatever the child started.
    e->trabajo = Asa(CreateJobObjectW(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limites{};
    limites.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    if (orden.memoria > 0) {
        limites.BasicLimitInformation.LimitFlags |= JOB_OBJECT_LIMIT_PROCESS_MEMORY;
        limites.ProcessMemoryLimit = orden.memoria;
    }
    if (!e->trabajo || SetInformationJobObject(e->trabajo.h(), JobObjectExtendedLimitInformation,
                                               &limites, sizeof limites) == 0) {
        problema = "no se pudo preparar la ejecución: " + mensajeDe(GetLastError());
        return nullptr;
    }
    e->sinDepurador = std::make_unique<SinDepurador>(e->trabajo.h());

    const std::wstring programa = ancho(orden.argumentos.at(0));
    std::wstring linea = lineaDeOrdenes(orden.argumentos);
    std::vector<wchar_t> entorno = entornoDelHijo(orden);
    const std::wstring carpeta = orden.carpeta.wstring();
    std::array<HANDLE, 3> heredadas{entradaHijo.h(), salidaHijo.h(), errorHijo.h()};
    SoloEstas soloEstas(heredadas.data(), heredadas.size());
    // Without the list it takes every inheritable handle of ours, which are only these three.
    STARTUPINFOEXW inicio{};
    inicio.StartupInfo.cb = soloEstas.lista() != nullptr ? sizeof inicio : sizeof(STARTUPINFOW);
    inicio.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    inicio.StartupInfo.hStdInput = entradaHijo.h();
    inicio.StartupInfo.hStdOutput = salidaHijo.h();
    inicio.StartupInfo.hStdError = errorHijo.h();
    inicio.lpAttributeList = soloEstas.lista();
    DWORD banderas = CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT | CREATE_NO_WINDOW;
    if (soloEstas.lista() != nullptr) {
        banderas |= EXTENDED_STARTUPINFO_PRESENT;
    }
    // A crash must end the run, not open a window that waits for someone; the child inherits
    // the mode it is started with.
    const UINT modo = GetErrorMode();
    SetErrorMode(modo | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    PROCESS_INFORMATION pi{};
    const BOOL creado = CreateProcessW(
        programa.c_str(), linea.data(), nullptr, nullptr, TRUE, banderas, entorno.data(),
        carpeta.empty() ? nullptr : carpeta.c_str(), &inicio.StartupInfo, &pi);
    const DWORD fallo = GetLastError();
    SetErrorMode(modo);
    if (creado == 0) {
        problema = porQueNoArranca(orden.argumentos[0], fallo, programa);
        return nullptr;
    }
    e->proceso = Asa(pi.hProcess);
    Asa hilo(pi.hThread);
    if (AssignProcessToJobObject(e->trabajo.h(), e->proceso.h()) == 0) {
        const DWORD error = GetLastError();
        TerminateProcess(e->proceso.h(), 1);
        problema = porQueNoArranca(orden.argumentos[0], error, programa);
        return nullptr;
    }
    ResumeThread(hilo.h());
    return std::unique_ptr<Hijo>(new Hijo(std::move(e)));
}

// A pipe does not tell a program waiting for input from a busy one.
bool Hijo::veLaEspera() const { return false; }

void Hijo::recoger(std::chrono::microseconds plazo, Resultado& r) {
    e_->sinDepurador->vigilar();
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

bool Hijo::esperando() { return e_->entrada && enTuberia(e_->lector.h()) == 0; }

// Closing the pipe: a pipe has no end of input but its end.
void Hijo::finDeEntrada() { e_->cerrarEntrada(); }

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

void atenderSenales() { SetConsoleCtrlHandler(alInterrumpir, TRUE); }

bool interrumpido() { return InterlockedCompareExchange(&interrupcion, 0, 0) != 0; }

void terminarSiInterrumpido() {
    if (interrumpido()) {
        // As a console program ends at Ctrl-C.
        ExitProcess(STATUS_CONTROL_C_EXIT);
    }
}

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
    std::array<HANDLE, 3> heredadas{nada.h(), archivo.h(), paraError};
    SoloEstas soloEstas(heredadas.data(), archivoError ? 3 : 2);
    STARTUPINFOEXW inicio{};
    inicio.StartupInfo.cb = soloEstas.lista() != nullptr ? sizeof inicio : sizeof(STARTUPINFOW);
    inicio.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    inicio.StartupInfo.hStdInput = nada.h();
    inicio.StartupInfo.hStdOutput = archivo.h();
    inicio.StartupInfo.hStdError = paraError;
    inicio.lpAttributeList = soloEstas.lista();
    // Our console, so that Ctrl-C reaches it too and a comprobar cleans up after its run;
    // without one, none shown.
    DWORD banderas = CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT |
                     (GetConsoleWindow() == nullptr ? CREATE_NO_WINDOW : 0);
    if (soloEstas.lista() != nullptr) {
        banderas |= EXTENDED_STARTUPINFO_PRESENT;
    }
    const std::wstring programa = ancho(orden.argumentos.at(0));
    std::wstring linea = lineaDeOrdenes(orden.argumentos);
    const std::wstring carpeta = orden.carpeta.wstring();
    std::vector<wchar_t> entorno = entornoDelHijo(orden);
    PROCESS_INFORMATION pi{};
    if (CreateProcessW(programa.c_str(), linea.data(), nullptr, nullptr, TRUE, banderas,
                       entorno.data(), carpeta.empty() ? nullptr : carpeta.c_str(),
                       &inicio.StartupInfo, &pi) == 0) {
        problema = porQueNoArranca(orden.argumentos[0], GetLastError(), programa);
        return std::nullopt;
    }
    Asa hilo(pi.hThread);
    if (trabajo) {
        AssignProcessToJobObject(trabajo.h(), pi.hProcess);
    }
    ResumeThread(hilo.h());
    return Encargo{reinterpret_cast<std::intptr_t>(pi.hProcess)};
}

std::optional<std::pair<std::size_t, int>> esperarEncargo(const std::vector<Encargo>& encargos,
                                                          std::chrono::milliseconds plazo) {
    const auto hasta = std::chrono::steady_clock::now() + plazo;
    std::vector<HANDLE> asas;
    for (const auto& e : encargos) {
        asas.push_back(reinterpret_cast<HANDLE>(e.id));
    }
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
                CloseHandle(asas[i]);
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
    std::vector<HANDLE> asas;
    for (const auto& e : encargos) {
        asas.push_back(reinterpret_cast<HANDLE>(e.id));
    }
    const DWORD espera = interrumpido() ? 5000 : 0;
    for (std::size_t desde = 0; desde < asas.size(); desde += MAXIMUM_WAIT_OBJECTS) {
        const auto n =
            static_cast<DWORD>(std::min<std::size_t>(MAXIMUM_WAIT_OBJECTS, asas.size() - desde));
        WaitForMultipleObjects(n, asas.data() + desde, TRUE, espera);
    }
    for (const HANDLE a : asas) {
        TerminateProcess(a, STATUS_CONTROL_C_EXIT);
        WaitForSingleObject(a, INFINITE);
        CloseHandle(a);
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

const Sistema kEsteSistema = Sistema::windows;

bool seVeLaEspera() { return false; }

// Windows runs no file through a #! line.
bool esGuion(const std::string&) { return false; }

std::optional<std::string> ubicar(const std::string& programa, std::string& problema) {
    const std::wstring nombre = ancho(programa);
    auto archivo = [](const std::wstring& ruta) {
        const DWORD atributos = GetFileAttributesW(ruta.c_str());
        return atributos != INVALID_FILE_ATTRIBUTES &&
               (atributos & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
    };
    const bool conCarpeta = nombre.find_first_of(L"\\/") != std::wstring::npos ||
                            (nombre.size() >= 2 && nombre[1] == L':');
    if (conCarpeta) {
        const DWORD n = GetFullPathNameW(nombre.c_str(), 0, nullptr, nullptr);
        std::wstring ruta(n, L'\0');
        ruta.resize(n > 0 ? GetFullPathNameW(nombre.c_str(), n, ruta.data(), nullptr) : 0);
        if (ruta.empty() || ruta.size() >= n || !archivo(ruta)) {
            problema = !ruta.empty() && GetFileAttributesW(ruta.c_str()) != INVALID_FILE_ATTRIBUTES
                           ? "«" + programa + "» no es un archivo que se pueda ejecutar"
                           : "no existe «" + programa + "»";
            return std::nullopt;
        }
        return utf8(ruta);
    }
    std::wstring path(32767, L'\0');
    const DWORD largo = nombre.empty() ? 0
                                       : GetEnvironmentVariableW(L"PATH", path.data(),
                                                                 static_cast<DWORD>(path.size()));
    path.resize(largo < path.size() ? largo : 0);
    // As cmd does: the current folder first, then PATH.
    const std::wstring buscar = path.empty() ? std::wstring(L".") : L".;" + path;
    // The name as given, and with the usual ending when it lacks it, as a console would run it.
    std::vector<std::wstring> nombres{nombre};
    if (nombre.size() < 4 || compararNombres(std::wstring_view(nombre).substr(nombre.size() - 4),
                                             L".exe") != CSTR_EQUAL) {
        nombres.insert(nombres.begin(), nombre + L".exe");
    }
    for (const auto& n : nombres) {
        std::wstring ruta(32767, L'\0');
        const DWORD hallado =
            nombre.empty() ? 0
                           : SearchPathW(buscar.c_str(), n.c_str(), nullptr,
                                         static_cast<DWORD>(ruta.size()), ruta.data(), nullptr);
        if (hallado > 0 && hallado < ruta.size()) {
            ruta.resize(hallado);
            if (archivo(ruta)) {
                return utf8(ruta);
            }
        }
    }
    problema = "no se encuentra «" + programa + "» ni en esta carpeta ni en las del PATH";
    return std::nullopt;
}

std::optional<std::filesystem::path> carpetaNueva(std::string& problema) {
    std::array<wchar_t, MAX_PATH + 1> temporal{};
    const DWORD n = GetTempPathW(static_cast<DWORD>(temporal.size()), temporal.data());
    if (n > 0 && n < temporal.size()) {
        const std::wstring base(temporal.data(), n);
        // The process, the time and a count: unique enough that a collision is a rare retry.
        LARGE_INTEGER ahora{};
        QueryPerformanceCounter(&ahora);
        unsigned long long semilla = static_cast<unsigned long long>(ahora.QuadPart) ^
                                     (static_cast<unsigned long long>(GetCurrentProcessId()) << 40);
        for (int intento = 0; intento < 100; ++intento) {
            semilla = semilla * 6364136223846793005ULL + 1442695040888963407ULL;
            std::array<wchar_t, 17> cifras{};
            std::swprintf(cifras.data(), cifras.size(), L"%08llx", (semilla >> 32) & 0xFFFFFFFFULL);
            const std::wstring ruta = base + L"comprobar-" + cifras.data();
            if (CreateDirectoryW(ruta.c_str(), nullptr) != 0) {
                return std::filesystem::path(ruta);
            }
            if (GetLastError() != ERROR_ALREADY_EXISTS) {
                break;
            }
        }
    }
    problema = "no se pudo crear una carpeta temporal";
    return std::nullopt;
}

std::filesystem::path ruta(std::string_view utf8) {
    return std::filesystem::path(cimientos::ancho(utf8));
}

std::string enUtf8(const std::filesystem::path& ruta) { return cimientos::utf8(ruta.native()); }

}  // namespace comprobar
