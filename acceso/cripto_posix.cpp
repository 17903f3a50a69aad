#include <nettle/hmac.h>
#include <nettle/memops.h>
#include <nettle/pbkdf2.h>
#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "cripto.h"

namespace acceso {

bool derivarClave(std::string_view clave, std::span<const unsigned char> sal,
                  std::uint32_t iteraciones, std::span<unsigned char> destino) {
    if (iteraciones == 0) {
        return false;
    }
    // What pbkdf2_hmac_sha256 does, with the keyed state in our hands so that it is wiped: it
    // is as good as the password to anyone who finds it.
    hmac_sha256_ctx estado;
    hmac_sha256_set_key(&estado, clave.size(), reinterpret_cast<const std::uint8_t*>(clave.data()));
    PBKDF2(&estado, hmac_sha256_update, hmac_sha256_digest, SHA256_DIGEST_SIZE, iteraciones,
           sal.size(), sal.data(), destino.size(), destino.data());
    explicit_bzero(&estado, sizeof estado);
    return true;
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
    return a.size() == b.size() && memeql_sec(a.data(), b.data(), a.size()) != 0;
}

// Nettle keeps the key it derives, block by block, in buffers on the stack that it leaves as
// they are; this runs over the stack below the caller's frame, where they were.
[[gnu::noinline]] void borrarPila() {
    unsigned char zona[32 * 1024];
    explicit_bzero(zona, sizeof zona);
}

void borrar(std::span<char> datos) { explicit_bzero(datos.data(), datos.size()); }

void borrar(std::span<unsigned char> datos) { explicit_bzero(datos.data(), datos.size()); }

}  // namespace acceso
