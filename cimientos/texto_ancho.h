// UTF-8 <-> UTF-16 for the wide-character Windows calls.
#pragma once

#include <string>
#include <string_view>

namespace cimientos {

/// `texto`, UTF-16, in UTF-8.
std::string utf8(std::wstring_view texto);

/// `texto`, UTF-8, in UTF-16.
std::wstring ancho(std::string_view texto);

}  // namespace cimientos
