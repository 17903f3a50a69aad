// What every fuzz target shares: the input as bytes, and how a mismatch is reported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "referencia.h"

namespace fuzz {

inline std::string_view bytes(const std::uint8_t* datos, std::size_t largo) {
    return {reinterpret_cast<const char*>(datos), largo};
}

/// A difference from the C library is a finding like a sanitizer report: say what and stop.
inline void exigir(bool cierto, const char* que, std::string_view entrada) {
    if (!cierto) {
        (void)std::fprintf(stderr, "mismatch with the C library: %s on %s\n", que,
                           prueba::mostrar(entrada).c_str());
        std::abort();
    }
}

}  // namespace fuzz
