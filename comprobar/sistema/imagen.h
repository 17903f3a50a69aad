// What an executable's bytes say about how it must be run, whatever system reads them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace comprobar {

/// A static C++ program weighs a few MiB; past this an executable is not looked into.
inline constexpr std::size_t kEjecutableMaximo = std::size_t{64} << 20;

/// The functions a PE file (a Windows executable) imports by name, read with every bound
/// checked; nothing for any other file or a damaged one.
std::vector<std::string> importaciones(std::string_view contenido);

/// The DLLs a PE file imports, as its import table names them (libstdc++-6.dll, KERNEL32.dll),
/// read with every bound checked; nothing for any other file or a damaged one.
std::vector<std::string> dllsImportadas(std::string_view contenido);

/// True when a Windows executable reads the keyboard itself, as only a console gives it:
/// conio.h's getch, getche, kbhit and the like, or the console's own key reads. Through a pipe
/// those reads get nothing.
bool leeElTeclado(std::string_view contenido);

/// leeElTeclado of the file `ejecutable`; false where it cannot be read.
bool ejecutableLeeElTeclado(const std::string& ejecutable);

}  // namespace comprobar
