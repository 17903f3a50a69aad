// What reading a value out of text gives: the value, or why there is none.
#pragma once

#include <string>

namespace acceso {

/// `valor` holds what was read when `problema` is empty; else `problema` says what is wrong.
template <typename T>
struct Leido {
    T valor{};
    std::string problema;
};

}  // namespace acceso
