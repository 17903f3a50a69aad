// What starting a process needs on Windows, for the runs and for comprobar's own helpers alike.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sistema/orden.h"

namespace comprobar {

/// A handle closed when it goes out of scope.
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

/// The attribute that hands the child just `asas`, and `consola` for its console where it is
/// given one (a pseudo-console); null where the system will not make them.
class SoloEstas {
public:
    // `n` distinct handles from `asas`.
    SoloEstas(HANDLE* asas, std::size_t n, void* consola = nullptr) {
        const DWORD cuantos = consola != nullptr ? 2 : 1;
        SIZE_T tamano = 0;
        InitializeProcThreadAttributeList(nullptr, cuantos, 0, &tamano);
        void* memoria = tamano > 0 ? HeapAlloc(GetProcessHeap(), 0, tamano) : nullptr;
        if (memoria == nullptr) {
            return;
        }
        auto* nueva = static_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(memoria);
        if (InitializeProcThreadAttributeList(nueva, cuantos, 0, &tamano) == 0) {
            HeapFree(GetProcessHeap(), 0, memoria);
            return;
        }
        lista_ = nueva;
        if (UpdateProcThreadAttribute(nueva, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, asas,
                                      sizeof(HANDLE) * n, nullptr, nullptr) == 0 ||
            (consola != nullptr &&
             UpdateProcThreadAttribute(nueva, 0, kAtributoDeConsola, consola, sizeof consola,
                                       nullptr, nullptr) == 0)) {
            liberar();
        }
    }
    SoloEstas(const SoloEstas&) = delete;
    SoloEstas& operator=(const SoloEstas&) = delete;
    ~SoloEstas() { liberar(); }
    LPPROC_THREAD_ATTRIBUTE_LIST lista() const { return lista_; }

private:
    // PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, which MinGW declares only for newer targets than ours.
    static constexpr DWORD_PTR kAtributoDeConsola = 0x00020016;
    void liberar() {
        if (lista_ != nullptr) {
            DeleteProcThreadAttributeList(lista_);
            HeapFree(GetProcessHeap(), 0, lista_);
            lista_ = nullptr;
        }
    }
    LPPROC_THREAD_ATTRIBUTE_LIST lista_ = nullptr;
};

/// The system's words for `codigo`, with `sujeto` where they name the file.
std::string mensajeDe(DWORD codigo, std::wstring_view sujeto = L"");

/// A pipe of `tamano` bytes; both ends not inheritable: the child's end is made so on its own,
/// and only it is handed over.
bool tuberia(Asa& lector, Asa& escritor, DWORD tamano);

/// `a` made inheritable, for the one child it is handed to.
bool heredable(const Asa& a);

/// `argumentos` as one command line that CommandLineToArgvW and the C runtime split back as
/// they are.
std::wstring lineaDeOrdenes(const std::vector<std::string>& argumentos);

/// How `a` and `b` compare as Windows compares names: without regard to case.
int compararNombres(std::wstring_view a, std::wstring_view b);

/// What `orden` is given as its environment, sorted by name without regard to case as Windows
/// keeps it: LANG=C.UTF-8, the few of ours any program needs (PATH, TEMP, TMP, Windows' own
/// folders, TERM and TMPDIR where we have them) and `orden.entorno` on top; nothing else.
std::vector<wchar_t> entornoDelHijo(const Orden& orden);

/// Why a program could not be started, in words a learner can act on.
std::string porQueNoArranca(const std::string& programa, DWORD fallo, const std::wstring& ruta);

/// A process started and not yet running: its first thread waits for `hilo` to be resumed.
struct Arrancado {
    Asa proceso, hilo;
};

/// Starts `orden` suspended, handed `estandar` (its input, output and error, each inheritable)
/// and no other handle of ours, with `banderas` besides the ones every start takes, at the
/// pseudo-console `consola` where one is given; a crash in it ends it rather than opening a
/// window that waits for someone. Nothing, and `problema` said, when it could not start.
std::optional<Arrancado> arrancar(const Orden& orden, const std::array<HANDLE, 3>& estandar,
                                  DWORD banderas, std::string& problema, void* consola = nullptr);

}  // namespace comprobar
