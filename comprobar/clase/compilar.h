// A class's source compiled as a stranger's: shut in, with a time and a memory limit.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "sistema/encierro.h"
#include "sistema/orden.h"

namespace comprobar {

/// The compiler `compilador` (its words, [0] canonical) making `programa` of `fuente`, in the
/// source's folder so that it names the file as the student does. Shut in by `encierro`, it
/// reads only that folder and the system and writes only `programa`'s folder; at most
/// `memoria` bytes.
Orden ordenDeCompilar(std::vector<std::string> compilador, bool enC,
                      const std::filesystem::path& fuente, const std::filesystem::path& programa,
                      const Encierro& encierro, std::size_t memoria);

/// Why a compiler failed, when it went past a limit: its time (`vencido`), or its memory, as
/// its words `salida` tell; empty when it just refused the source.
std::string limiteDelCompilador(bool vencido, std::string_view salida,
                                std::chrono::milliseconds tiempo, std::size_t memoria);

}  // namespace comprobar
