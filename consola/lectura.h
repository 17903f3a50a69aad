// The readers behind consola's read operations, over a source of bytes: the C stream, or on
// Windows the console. Tests feed them a C stream with the same bytes as the C library's scanf.
// End of input is sticky: once seen, every read ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>

namespace consola::lectura {

/// Where the readers take their bytes from.
class Fuente {
public:
    /// The next byte as an unsigned char, or EOF; once EOF, always EOF.
    virtual int tomar() = 0;
    /// Gives back `c`, the byte just taken (nothing for EOF), so the next tomar() returns it.
    virtual void devolver(int c) = 0;

protected:
    Fuente() = default;
    Fuente(const Fuente&) = default;
    Fuente& operator=(const Fuente&) = default;
    ~Fuente() = default;
};

/// The bytes of a C stream, taken with getc and given back with ungetc, so the stream's position
/// after a read is the C library's own.
class FuenteFlujo final : public Fuente {
public:
    explicit FuenteFlujo(std::FILE* flujo) : flujo_(flujo) {}
    int tomar() override;
    void devolver(int c) override;

private:
    std::FILE* flujo_;
};

/// The bytes of a descriptor, read into a buffer of our own the size of a C stream's. Each byte
/// is wiped from the buffer as it is taken, so nothing read (a password) stays behind there; a
/// byte given back is put back. A failed read counts as the end of input.
class FuenteDescriptor final : public Fuente {
public:
    /// Reads at most `n` bytes into `p`; returns how many, 0 at the end, negative on error.
    using Lector = long (*)(char* p, std::size_t n);
    explicit FuenteDescriptor(Lector leer) : leer_(leer) {}
    int tomar() override;
    void devolver(int c) override;

private:
    Lector leer_;
    char buffer_[4096] = {};
    std::size_t inicio_ = 0;
    std::size_t fin_ = 0;
    bool acabada_ = false;
};

/// As consola::leerEntero, reading from `f`.
int entero(Fuente& f, std::int32_t& destino);

/// As consola::leerReal, reading from `f`.
int real(Fuente& f, float& destino);

/// As consola::leerPalabra, reading from `f`; `destino` must hold at least one byte.
std::optional<std::size_t> palabra(Fuente& f, std::span<char> destino);

/// As consola::leerCaracter, reading from `f`.
int caracter(Fuente& f, char& destino);

/// As consola::leerLinea, reading from `f`; `destino` must hold at least one byte.
std::optional<std::size_t> linea(Fuente& f, std::span<char> destino);

}  // namespace consola::lectura
