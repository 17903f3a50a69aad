#include "sistema/teclado_win32.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstring>
#include <vector>

#include "sistema/hijo.h"
#include "sistema/maquina.h"
#include "sistema/orden.h"
#include "texto_ancho.h"

namespace comprobar {

using cimientos::ancho;
using cimientos::utf8;

namespace {

// Typed at most this many bytes at a time: a line longer than that is typed as it is read.
constexpr std::size_t kTrozo = 4096;
// How many times a pseudo-console is asked for. Wine makes one by starting its conhost, and with
// many Wine processes starting at once that start now and then dies inside Wine's own client
// code, which we cannot order (measured: 5 of 19,500 consoles asked for by 15 to 30 processes at
// once beside 15 busy cores; each was made at the next try). Wine then fails with
// ERROR_INVALID_FUNCTION, whatever went wrong, so no code tells this case apart.
constexpr int kIntentosDeConsola = 4;
// How long comprobar's own first step at the console may take to hand its keyboard over.
constexpr std::chrono::seconds kEsperaDelAyudante{20};

using CrearConsola = HRESULT(WINAPI*)(COORD, HANDLE, HANDLE, DWORD, void**);
using CerrarConsola = void(WINAPI*)(void*);

// Looked up, not linked: a Windows without pseudo-consoles still runs comprobar.
template <typename F>
F funcion(const char* nombre) {
    const FARPROC f = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), nombre);
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(f));
}

// Looked up the first time they are needed, not at every start of comprobar.
struct Funciones {
    CrearConsola crear = funcion<CrearConsola>("CreatePseudoConsole");
    CerrarConsola cerrar = funcion<CerrarConsola>("ClosePseudoConsole");
};

const Funciones& funciones() {
    static const Funciones f;
    return f;
}

std::wstring nuestroEjecutable() {
    std::vector<wchar_t> ruta(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, ruta.data(), static_cast<DWORD>(ruta.size()));
        if (n < ruta.size()) {
            return std::wstring(ruta.data(), n);
        }
        ruta.resize(ruta.size() * 2);
    }
}

// A key pressed and let go, as the keyboard gives it: Enter for a line feed.
void pulsar(std::vector<INPUT_RECORD>& teclas, wchar_t c) {
    INPUT_RECORD r{};
    r.EventType = KEY_EVENT;
    r.Event.KeyEvent.wRepeatCount = 1;
    r.Event.KeyEvent.uChar.UnicodeChar = c == L'\n' ? L'\r' : c;
    if (c == L'\n') {
        r.Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
    } else if (c == 0x1A) {
        r.Event.KeyEvent.wVirtualKeyCode = 'Z';
        r.Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
    }
    r.Event.KeyEvent.bKeyDown = TRUE;
    teclas.push_back(r);
    r.Event.KeyEvent.bKeyDown = FALSE;
    teclas.push_back(r);
}

// A pseudo-console on `teclado` and `pantalla`, tried again where the system failed to make one.
HRESULT crearConsola(HANDLE teclado, HANDLE pantalla, void*& consola) {
    HRESULT r = E_FAIL;
    for (int intento = 0; intento < kIntentosDeConsola; ++intento) {
        if (intento > 0) {
            Sleep(50);
        }
        consola = nullptr;
        r = funciones().crear(COORD{80, 25}, teclado, pantalla, 0, &consola);
        if (SUCCEEDED(r)) {
            break;
        }
    }
    if (FAILED(r)) {
        consola = nullptr;
    }
    return r;
}

// Where `texto` may be cut at most `n` bytes in without splitting a character.
std::size_t corte(std::string_view texto, std::size_t n) {
    if (n >= texto.size()) {
        return texto.size();
    }
    while (n > 0 && (static_cast<unsigned char>(texto[n]) & 0xC0) == 0x80) {
        --n;
    }
    return n > 0 ? n : std::min<std::size_t>(texto.size(), kTrozo);
}

}  // namespace

// Declared with the machine's facts; here, beside the two functions it asks for.
bool consolasPropias() { return funciones().crear != nullptr && funciones().cerrar != nullptr; }

std::unique_ptr<Teclado> Teclado::abrir(std::string& problema) {
    std::unique_ptr<Teclado> t(new Teclado());
    if (!consolasPropias() || !t->preparar(problema)) {
        if (problema.empty()) {
            problema = "este Windows no puede dar una consola propia al programa";
        }
        return nullptr;
    }
    return t;
}

// The console, then comprobar itself started at it to open its keyboard there and set its code
// pages; the keyboard's handle is taken from it.
bool Teclado::preparar(std::string& problema) {
    Asa suTeclado, suPantalla;
    if (!tuberia(suTeclado, teclas_, 4096) || !tuberia(pantalla_, suPantalla, 65536)) {
        problema = "no se pudo dar una consola al programa: " + mensajeDe(GetLastError());
        return false;
    }
    // Its error is what it returns: it need not set the thread's last error.
    if (const HRESULT r = crearConsola(suTeclado.h(), suPantalla.h(), consola_); FAILED(r)) {
        const auto codigo = static_cast<DWORD>(r);
        problema = "no se pudo dar una consola al programa: " +
                   mensajeDe(HRESULT_FACILITY(r) == FACILITY_WIN32 ? HRESULT_CODE(r) : codigo);
        return false;
    }
    Asa suEntrada, nuestraEntrada, nuestraSalida, suSalida;
    if (!tuberia(suEntrada, nuestraEntrada, 4096) || !tuberia(nuestraSalida, suSalida, 4096) ||
        !heredable(suEntrada) || !heredable(suSalida)) {
        problema = "no se pudo crear una tubería: " + mensajeDe(GetLastError());
        return false;
    }
    const Orden orden{{utf8(nuestroEjecutable()), "--teclado"}, {}, {}};
    auto ayudante =
        arrancar(orden, {suEntrada.h(), suSalida.h(), suSalida.h()}, 0, problema, consola_);
    if (!ayudante) {
        return false;
    }
    ResumeThread(ayudante->hilo.h());
    suSalida.cerrar();
    const bool bien = recibirEntrada(ayudante->proceso, nuestraSalida, problema);
    nuestraEntrada.cerrar();  // its cue to end
    if (WaitForSingleObject(ayudante->proceso.h(), 1000) != WAIT_OBJECT_0) {
        TerminateProcess(ayudante->proceso.h(), 1);
    }
    return bien;
}

// The number it writes, the handle of the keyboard in its own table, made ours.
bool Teclado::recibirEntrada(const Asa& ayudante, const Asa& suSalida, std::string& problema) {
    std::string linea;
    const auto hasta = std::chrono::steady_clock::now() + kEsperaDelAyudante;
    while (linea.find('\n') == std::string::npos && std::chrono::steady_clock::now() < hasta) {
        std::array<char, 64> bloque{};
        DWORD hay = 0, leidos = 0;
        if (PeekNamedPipe(suSalida.h(), nullptr, 0, nullptr, &hay, nullptr) == 0) {
            break;  // it ended without a word
        }
        if (hay == 0) {
            Sleep(1);
        } else if (ReadFile(suSalida.h(), bloque.data(), static_cast<DWORD>(bloque.size()), &leidos,
                            nullptr) != 0) {
            linea.append(bloque.data(), leidos);
        }
    }
    unsigned long long valor = 0;
    const auto [fin, error] = std::from_chars(linea.data(), linea.data() + linea.size(), valor);
    HANDLE suya = nullptr;
    std::memcpy(&suya, &valor, sizeof suya);
    HANDLE nuestra = nullptr;
    if (error != std::errc{} || fin == linea.data() || *fin != '\n' ||
        DuplicateHandle(ayudante.h(), suya, GetCurrentProcess(), &nuestra, 0, TRUE,
                        DUPLICATE_SAME_ACCESS) == 0) {
        problema = "no se pudo dar una consola al programa: su teclado no llegó";
        return false;
    }
    entrada_ = Asa(nuestra);
    return true;
}

Teclado::~Teclado() {
    // What it drew is not read any more, so that closing does not wait for us to read it.
    pantalla_.cerrar();
    if (consola_ != nullptr) {
        funciones().cerrar(consola_);
    }
}

bool Teclado::pulsarTodas(std::wstring_view texto) {
    std::vector<INPUT_RECORD> teclas;
    for (const wchar_t c : texto) {
        pulsar(teclas, c);
    }
    DWORD escritas = 0;
    return teclas.empty() || WriteConsoleInputW(entrada_.h(), teclas.data(),
                                                static_cast<DWORD>(teclas.size()), &escritas) != 0;
}

std::size_t Teclado::teclear(std::string_view texto) {
    if (!leido()) {
        return 0;
    }
    const std::size_t n = corte(texto, kTrozo);
    // Its console gone, nothing more can be typed: all is taken, to no one.
    return pulsarTodas(ancho(texto.substr(0, n))) ? n : texto.size();
}

bool Teclado::leido() const {
    DWORD pendientes = 0;
    return GetNumberOfConsoleInputEvents(entrada_.h(), &pendientes) == 0 || pendientes == 0;
}

void Teclado::finDeEntrada() { pulsarTodas(L"\x1a\n"); }

void Teclado::vaciar() {
    std::array<char, 4096> bloque{};
    for (int vuelta = 0; vuelta < 64; ++vuelta) {
        DWORD hay = 0, leidos = 0;
        if (PeekNamedPipe(pantalla_.h(), nullptr, 0, nullptr, &hay, nullptr) == 0 || hay == 0 ||
            ReadFile(pantalla_.h(), bloque.data(), static_cast<DWORD>(bloque.size()), &leidos,
                     nullptr) == 0) {
            return;
        }
    }
}

// comprobar's first step at a new console: its keyboard opened and named to the comprobar that
// made the console, the code pages set, then nothing until that one has taken the keyboard.
int abrirTeclado() {
    HANDLE teclado =
        CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    if (teclado == INVALID_HANDLE_VALUE) {
        return 1;
    }
    SetConsoleCP(CP_UTF8);
    SetConsoleOutputCP(CP_UTF8);
    unsigned long long valor = 0;
    std::memcpy(&valor, &teclado, sizeof teclado);
    std::array<char, 32> texto{};
    const auto fin = std::to_chars(texto.data(), texto.data() + texto.size() - 1, valor).ptr;
    *fin = '\n';
    DWORD n = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), texto.data(),
              static_cast<DWORD>(fin + 1 - texto.data()), &n, nullptr);
    char c = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &c, 1, &n, nullptr) != 0 && n > 0) {
    }
    return 0;
}

}  // namespace comprobar
