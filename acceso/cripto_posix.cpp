#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>

#include "cripto.h"

namespace acceso {

namespace {

// No configuration file, engine or provider module from outside: the built-in default provider
// is all we use, and a static program cannot load modules anyway.
bool iniciar() {
    static const bool listo = OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr) == 1;
    return listo;
}

}  // namespace

bool derivarClave(std::string_view clave, std::span<const unsigned char> sal,
                  std::uint32_t iteraciones, std::span<unsigned char> destino) {
    constexpr std::size_t kMaximo = 0x7FFFFFFF;  // the library counts in int
    if (!iniciar() || iteraciones == 0 || iteraciones > kMaximo || clave.size() > kMaximo ||
        sal.size() > kMaximo || destino.size() > kMaximo) {
        return false;
    }
    return PKCS5_PBKDF2_HMAC(clave.data(), static_cast<int>(clave.size()), sal.data(),
                             static_cast<int>(sal.size()), static_cast<int>(iteraciones),
                             EVP_sha256(), static_cast<int>(destino.size()), destino.data()) == 1;
}

bool bytesAlAzar(std::span<unsigned char> destino) {
    std::size_t hecho = 0;
    while (hecho < destino.size()) {
        const ssize_t n = getrandom(destino.data() + hecho, destino.size() - hecho, 0);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        hecho += static_cast<std::size_t>(n);
    }
    return true;
}

bool igualesEnTiempoConstante(std::span<const unsigned char> a, std::span<const unsigned char> b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

void borrar(std::span<char> datos) { OPENSSL_cleanse(datos.data(), datos.size()); }

}  // namespace acceso
