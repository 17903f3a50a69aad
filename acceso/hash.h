// The stored form of a password: "$pbkdf2-sha256$i=ITERACIONES$SAL$HASH", salt and hash in
// base64 without padding.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "leido.h"

namespace acceso {

inline constexpr std::size_t kLargoHash = 32;           // bytes of SHA-256
inline constexpr std::size_t kSalMinima = 16;           // bytes
inline constexpr std::uint32_t kIteraciones = 600'000;  // for new hashes
// Far above any count in use, far below one that keeps a login busy for minutes per attempt.
inline constexpr std::uint32_t kIteracionesMaximas = 10'000'000;

struct HashClave {
    std::uint32_t iteraciones = 0;
    std::vector<unsigned char> sal;
    std::array<unsigned char, kLargoHash> hash{};
};

/// Reads `texto` as a stored hash: an iteration count from 1 to kIteracionesMaximas written
/// without sign or leading zero, a salt of at least kSalMinima bytes, a hash of kLargoHash.
/// A problem is told without quoting `texto`.
Leido<HashClave> leerHash(std::string_view texto);

/// The stored form of `hash`.
std::string escribirHash(const HashClave& hash);

}  // namespace acceso
