// The handle-level step of writing a file, for Windows code that opens the file its own way.
#pragma once

#include <windows.h>

#include <string_view>

namespace cimientos {

/// Writes all of `texto` to `archivo`, in pieces WriteFile takes; false when a write failed or
/// wrote nothing (GetLastError says why).
bool escribirTodo(HANDLE archivo, std::string_view texto);

}  // namespace cimientos
