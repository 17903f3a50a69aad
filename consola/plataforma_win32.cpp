#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "plataforma.h"
#include "texto_consola.h"

namespace consola::plataforma {

// The Universal C Runtime names the sign-set default NaN "indefinite".
std::string_view nanNegativo() { return "-nan(ind)"; }

namespace {

using texto_consola::Texto16;

// Units per console call: well inside what every console takes in one call.
constexpr std::size_t kTrozo = 4096;
static_assert(texto_consola::LineaOculta::kCapacidad <= kTrozo, "a hidden line fits a piece");

bool esConsola(HANDLE manejador) {
    DWORD modo = 0;
    return GetConsoleMode(manejador, &modo) != 0;
}

// A console is written in UTF-16, whatever its code page; a file or a pipe gets the bytes.
struct Destino {
    Destino(DWORD cual, std::FILE* f)
        : manejador(GetStdHandle(cual)), flujo(f), consola(esConsola(manejador)) {}
    HANDLE manejador;
    std::FILE* flujo;
    bool consola;
    texto_consola::HaciaConsola conversion;
};

Destino& destino(Canal canal) {
    if (canal == Canal::salida) {
        static Destino salida(STD_OUTPUT_HANDLE, stdout);
        return salida;
    }
    static Destino error(STD_ERROR_HANDLE, stderr);
    return error;
}

bool escribirConsola(HANDLE manejador, std::wstring_view texto) {
    while (!texto.empty()) {
        std::size_t largo = std::min(texto.size(), kTrozo);
        // A surrogate pair is never split between two calls.
        if (largo < texto.size() && IS_HIGH_SURROGATE(texto[largo - 1])) {
            --largo;
        }
        DWORD escritas = 0;
        if (WriteConsoleW(manejador, texto.data(), static_cast<DWORD>(largo), &escritas, nullptr) ==
                0 ||
            escritas == 0) {
            return false;
        }
        texto.remove_prefix(std::min<std::size_t>(escritas, largo));
    }
    return true;
}

// A console's input: each line read (or piece of a line longer than kTrozo) is made UTF-8 as
// it is taken, so the readers see the bytes a Linux terminal gives.
class FuenteConsola final : public lectura::Fuente {
public:
    explicit FuenteConsola(HANDLE manejador) : manejador_(manejador) {
        // Never moved, so no copy of what was typed is left behind in freed memory.
        bytes_.reserve(4 * kTrozo + 8);
    }

    // Each byte is wiped as it is taken, so nothing read (a password) stays behind.
    int tomar() override {
        while (leidos_ == bytes_.size()) {
            if (fin_) {
                return EOF;
            }
            rellenar();
        }
        const auto c = static_cast<unsigned char>(bytes_[leidos_]);
        bytes_[leidos_++] = '\0';
        return c;
    }

    void devolver(int c) override {
        if (c != EOF && leidos_ > 0) {
            bytes_[--leidos_] = static_cast<char>(c);
        }
    }

private:
    void rellenar() {
        bytes_.clear();
        leidos_ = 0;
        const std::wstring_view trozo = leerTrozo();
        if (trozo.empty()) {
            conversion_.terminar(bytes_);
            fin_ = true;
        } else if (!conversion_.convertir(trozo, bytes_)) {
            fin_ = true;
        }
        SecureZeroMemory(trozo_, sizeof trozo_);
    }

    // Empty when the console has nothing more to give.
    std::wstring_view leerTrozo() {
        DWORD modo = 0;
        if (GetConsoleMode(manejador_, &modo) != 0 && (modo & ENABLE_LINE_INPUT) == 0) {
            return leerOculta();
        }
        for (;;) {
            DWORD leidas = 0;
            SetLastError(ERROR_SUCCESS);
            const BOOL bien =
                ReadConsoleW(manejador_, trozo_, static_cast<DWORD>(kTrozo), &leidas, nullptr);
            if (bien != 0 && leidas > 0) {
                return {trozo_, std::min<std::size_t>(leidas, kTrozo)};
            }
            if (!esperarAlControlC()) {
                return {};
            }
        }
    }

    // Ctrl-C cuts a read short while its handler, on another thread, ends the program: wait for
    // that rather than take it for the end of input. False for any other failure.
    static bool esperarAlControlC() {
        if (GetLastError() != ERROR_OPERATION_ABORTED) {
            return false;
        }
        Sleep(50);
        return true;
    }

    // A hidden answer (line input off, see SinEco): read a key at a time and put together here,
    // so the console's line editing never sees it and keeps it in no history.
    std::wstring_view leerOculta() {
        for (;;) {
            wchar_t u = 0;
            DWORD leidas = 0;
            SetLastError(ERROR_SUCCESS);
            if (ReadConsoleW(manejador_, &u, 1, &leidas, nullptr) == 0 || leidas == 0) {
                if (esperarAlControlC()) {
                    continue;
                }
                // What was typed before the console failed is still the answer.
                const auto linea = oculta_.linea();
                std::copy(linea.begin(), linea.end(), trozo_);
                oculta_.vaciar();
                return {trozo_, linea.size()};
            }
            const auto paso = oculta_.tomar(u);
            SecureZeroMemory(&u, sizeof u);
            if (paso == texto_consola::LineaOculta::Paso::interrumpida) {
                // Ctrl-C, with processed input off: the program ends as the console's default
                // handler ends it, with the status that says so; the exit handlers put the
                // console back first.
                std::exit(static_cast<int>(STATUS_CONTROL_C_EXIT));
            } else if (paso != texto_consola::LineaOculta::Paso::sigue) {
                const auto linea = oculta_.linea();
                std::copy(linea.begin(), linea.end(), trozo_);
                oculta_.vaciar();
                return {trozo_, linea.size()};
            }
        }
    }

    HANDLE manejador_;
    wchar_t trozo_[kTrozo] = {};
    std::string bytes_;
    std::size_t leidos_ = 0;
    bool fin_ = false;
    texto_consola::DesdeConsola conversion_;
    texto_consola::LineaOculta oculta_;
};

long leerEntrada(char* p, std::size_t n) {
    return _read(0, p, static_cast<unsigned>(std::min<std::size_t>(n, kTrozo)));
}

}  // namespace

bool escribir(Canal canal, std::string_view bytes) {
    Destino& d = destino(canal);
    if (!d.consola) {
        return std::fwrite(bytes.data(), 1, bytes.size(), d.flujo) == bytes.size();
    }
    Texto16 texto;
    d.conversion.convertir(bytes, texto);
    return escribirConsola(d.manejador, texto);
}

bool vaciar(Canal canal, bool final) {
    Destino& d = destino(canal);
    if (!d.consola) {
        return std::fflush(d.flujo) == 0 && std::ferror(d.flujo) == 0;
    }
    Texto16 texto;
    if (final) {
        d.conversion.terminar(texto);
    }
    return escribirConsola(d.manejador, texto);
}

lectura::Fuente& entrada() {
    const HANDLE manejador = GetStdHandle(STD_INPUT_HANDLE);
    if (esConsola(manejador)) {
        static FuenteConsola consola(manejador);
        return consola;
    }
    // Through the runtime's descriptor, which turns CR LF into LF, not through stdin's buffer,
    // which is never wiped.
    static lectura::FuenteDescriptor descriptor(leerEntrada);
    return descriptor;
}

}  // namespace consola::plataforma
