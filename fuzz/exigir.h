// How a fuzz target that needs no C library beside it reports a broken promise: like a
// sanitizer's finding, it says which and stops.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void exigir(bool cierto, const char* objetivo, const char* que) {
    if (!cierto) {
        (void)std::fprintf(stderr, "%s fault: %s\n", objetivo, que);
        std::abort();
    }
}

}  // namespace fuzz
