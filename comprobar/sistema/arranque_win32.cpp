#include "sistema/arranque_win32.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cwchar>

#include "texto_ancho.h"

namespace comprobar {

namespace {

using cimientos::ancho;
using cimientos::utf8;

// All that a process we start is given of our environment, and the one language every one of
// them speaks: whatever else the teacher or the learner has set (a token, a locale,
// PYTHONUNBUFFERED) neither reaches a stranger's program nor changes what a program writes.
// Besides PATH, TEMP and TMP, Windows' own folders and shell: without SystemRoot, Windows
// gives no sockets and Python no random numbers, and a .bat is run by ComSpec. (Wine adds
// SystemRoot, SystemDrive and its own WINE* variables to every process itself.)
constexpr std::array<std::wstring_view, 10> kHeredadas = {
    L"PATH",       L"TERM",        L"TMPDIR", L"TEMP",    L"TMP",
    L"SystemRoot", L"SystemDrive", L"windir", L"ComSpec", L"PATHEXT"};
constexpr std::wstring_view kIdioma = L"LANG=C.UTF-8";

// How many times a process start that failed with an internal error is tried.
constexpr int kIntentosDeArranque = 4;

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

// The name of an entry: up to the first '=' past the start, as "=C:=C:\x" names "=C:".
std::wstring_view nombreDe(std::wstring_view entrada) {
    return entrada.substr(0, entrada.find(L'=', 1));
}

}  // namespace

int compararNombres(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE);
}

// The system's words for `codigo`, with `sujeto` where they name the file.
std::string mensajeDe(DWORD codigo, std::wstring_view sujeto) {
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

// Ours with `orden.entorno` on top, sorted by name without regard to case, as Windows keeps it.
std::vector<wchar_t> entornoDelHijo(const Orden& orden) {
    std::vector<std::wstring> entradas{std::wstring(kIdioma)};
    if (wchar_t* actual = GetEnvironmentStringsW(); actual != nullptr) {
        for (const wchar_t* p = actual; *p != L'\0'; p += std::wcslen(p) + 1) {
            const std::wstring_view nombre = nombreDe(p);
            if (std::any_of(kHeredadas.begin(), kHeredadas.end(), [&](std::wstring_view h) {
                    return compararNombres(nombre, h) == CSTR_EQUAL;
                })) {
                entradas.emplace_back(p);
            }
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

std::optional<Arrancado> arrancar(const Orden& orden, const std::array<HANDLE, 3>& estandar,
                                  DWORD banderas, std::string& problema, void* consola) {
    // The list names each handle once: the error may go where the output goes.
    std::array<HANDLE, 3> distintas = estandar;
    const auto n = static_cast<std::size_t>(std::unique(distintas.begin(), distintas.end()) -
                                            distintas.begin());
    SoloEstas soloEstas(distintas.data(), n, consola);
    if (consola != nullptr && soloEstas.lista() == nullptr) {
        problema = "no se pudo dar una consola al programa: " + mensajeDe(GetLastError());
        return std::nullopt;
    }
    // Without the list it takes every inheritable handle of ours, which are only these.
    STARTUPINFOEXW inicio{};
    inicio.StartupInfo.cb = soloEstas.lista() != nullptr ? sizeof inicio : sizeof(STARTUPINFOW);
    inicio.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    inicio.StartupInfo.hStdInput = estandar[0];
    inicio.StartupInfo.hStdOutput = estandar[1];
    inicio.StartupInfo.hStdError = estandar[2];
    inicio.lpAttributeList = soloEstas.lista();
    banderas |= CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT;
    if (soloEstas.lista() != nullptr) {
        banderas |= EXTENDED_STARTUPINFO_PRESENT;
    }
    const std::wstring programa = ancho(orden.argumentos.at(0));
    std::wstring linea = lineaDeOrdenes(orden.argumentos);
    std::vector<wchar_t> entorno = entornoDelHijo(orden);
    const std::wstring carpeta = orden.carpeta.wstring();
    // The child inherits the error mode it is started with.
    const UINT modo = GetErrorMode();
    SetErrorMode(modo | SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    PROCESS_INFORMATION pi{};
    BOOL creado = FALSE;
    DWORD fallo = 0;
    // Wine's process start fails now and then with an internal error when its server is busy
    // (seen with many runs at once); a start that failed so is tried again, a few times.
    for (int intento = 0; intento < kIntentosDeArranque; ++intento) {
        creado = CreateProcessW(programa.c_str(), linea.data(), nullptr, nullptr, TRUE, banderas,
                                entorno.data(), carpeta.empty() ? nullptr : carpeta.c_str(),
                                &inicio.StartupInfo, &pi);
        fallo = GetLastError();
        if (creado != 0 || fallo != ERROR_INTERNAL_ERROR) {
            break;
        }
        Sleep(50);
    }
    SetErrorMode(modo);
    if (creado == 0) {
        problema = porQueNoArranca(orden.argumentos[0], fallo, programa);
        return std::nullopt;
    }
    return Arrancado{Asa(pi.hProcess), Asa(pi.hThread)};
}

}  // namespace comprobar
