#include <windows.h>
// After windows.h, which defines the types it uses.
#include <bcrypt.h>

#include "cripto.h"

namespace acceso {

namespace {

bool exito(NTSTATUS estado) { return estado >= 0; }

// CNG takes non-const pointers to data it only reads.
PUCHAR bytes(const void* p) { return static_cast<PUCHAR>(const_cast<void*>(p)); }

}  // namespace

bool derivarClave(std::string_view clave, std::span<const unsigned char> sal,
                  std::uint32_t iteraciones, std::span<unsigned char> destino) {
    constexpr std::size_t kMaximo = 0xFFFFFFFF;  // CNG counts in ULONG
    if (iteraciones == 0 || clave.size() > kMaximo || sal.size() > kMaximo ||
        destino.size() > kMaximo) {
        return false;
    }
    BCRYPT_ALG_HANDLE algoritmo = nullptr;
    if (!exito(BCryptOpenAlgorithmProvider(&algoritmo, BCRYPT_SHA256_ALGORITHM, nullptr,
                                           BCRYPT_ALG_HANDLE_HMAC_FLAG))) {
        return false;
    }
    const bool bien = exito(
        BCryptDeriveKeyPBKDF2(algoritmo, bytes(clave.data()), static_cast<ULONG>(clave.size()),
                              bytes(sal.data()), static_cast<ULONG>(sal.size()), iteraciones,
                              destino.data(), static_cast<ULONG>(destino.size()), 0));
    BCryptCloseAlgorithmProvider(algoritmo, 0);
    return bien;
}

bool bytesAlAzar(std::span<unsigned char> destino) {
    constexpr std::size_t kMaximo = 0xFFFFFFFF;
    return destino.size() <= kMaximo &&
           exito(BCryptGenRandom(nullptr, destino.data(), static_cast<ULONG>(destino.size()),
                                 BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}

bool igualesEnTiempoConstante(std::span<const unsigned char> a, std::span<const unsigned char> b) {
    if (a.size() != b.size()) {
        return false;
    }
    // CNG has no comparison of its own; every byte is looked at whatever the earlier ones held.
    volatile unsigned char diferencia = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        diferencia = static_cast<unsigned char>(diferencia | (a[i] ^ b[i]));
    }
    return diferencia == 0;
}

// CNG keeps what it derives in its own memory; the stack below the caller is cleared all the same.
[[gnu::noinline]] void borrarPila() {
    unsigned char zona[32 * 1024];
    SecureZeroMemory(zona, sizeof zona);
}

void borrar(std::span<char> datos) { SecureZeroMemory(datos.data(), datos.size()); }

void borrar(std::span<unsigned char> datos) { SecureZeroMemory(datos.data(), datos.size()); }

}  // namespace acceso
