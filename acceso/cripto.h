// Password hashing and secure random bytes: GNU Nettle, linked in, on Linux; the system's CNG
// on Windows.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace acceso {

/// Fills `destino` with PBKDF2-HMAC-SHA256 of `clave` with `sal` and `iteraciones` rounds.
/// Returns false when the library refuses.
bool derivarClave(std::string_view clave, std::span<const unsigned char> sal,
                  std::uint32_t iteraciones, std::span<unsigned char> destino);

/// Fills `destino` from the system's secure random source. Returns false when it fails.
bool bytesAlAzar(std::span<unsigned char> destino);

/// True when `a` and `b` hold the same bytes; the time taken does not depend on where they
/// differ. Spans of different sizes are never equal.
bool igualesEnTiempoConstante(std::span<const unsigned char> a, std::span<const unsigned char> b);

/// Overwrites `datos` with zeros in a way the compiler does not remove.
void borrar(std::span<char> datos);
void borrar(std::span<unsigned char> datos);

/// Overwrites with zeros the stack below the caller's frame, where the hashing routines leave
/// what they worked with: call it once a hash is done with.
void borrarPila();

/// Wipes `datos` with borrar when it goes out of scope, however the scope is left.
class BorrarAlSalir {
public:
    explicit BorrarAlSalir(std::span<char> datos) : datos_(datos) {}
    ~BorrarAlSalir() { borrar(datos_); }
    BorrarAlSalir(const BorrarAlSalir&) = delete;
    BorrarAlSalir& operator=(const BorrarAlSalir&) = delete;

private:
    std::span<char> datos_;
};

}  // namespace acceso
