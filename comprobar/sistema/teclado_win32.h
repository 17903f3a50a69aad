// A run's own console on Windows: a pseudo-console whose keyboard comprobar types at, so that
// a program that reads keys (getch, kbhit) gets them as at a console, and reads lines from the
// same keys. What it writes still goes to pipes, byte for byte: a console would give back its
// rendering, not the bytes.
#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "sistema/arranque_win32.h"

namespace comprobar {

class Teclado {
public:
    /// A new console, its code pages UTF-8 so that typed text reads as the same bytes as on
    /// Linux; nothing, and `problema` said, where the system has no pseudo-console.
    static std::unique_ptr<Teclado> abrir(std::string& problema);
    ~Teclado();
    Teclado(const Teclado&) = delete;
    Teclado& operator=(const Teclado&) = delete;

    /// The pseudo-console, for the attribute that starts a program at it.
    void* consola() const { return consola_; }
    /// Its keyboard, inheritable: the program's standard input.
    HANDLE entrada() const { return entrada_.h(); }

    /// Types what it can of `texto` (UTF-8; a line feed is Enter) once all typed before has
    /// been read; the bytes it took, zero while keys are still waiting.
    std::size_t teclear(std::string_view texto);
    /// True once every key typed has been read.
    bool leido() const;
    /// Ctrl-Z and Enter: the end of input at a console.
    void finDeEntrada();
    /// Drops what the console drew (the echo of what was typed), so that it never blocks.
    void vaciar();

private:
    Teclado() = default;
    bool preparar(std::string& problema);
    bool recibirEntrada(const Asa& ayudante, const Asa& suSalida, std::string& problema);
    // Each character of `texto` pressed and let go; false when the console is gone.
    bool pulsarTodas(std::wstring_view texto);
    void* consola_ = nullptr;
    Asa entrada_, teclas_, pantalla_;
};

}  // namespace comprobar
