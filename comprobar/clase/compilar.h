// A class's source compiled as a stranger's: shut in, with a time and a memory limit.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clase/entregas.h"
#include "clase/guardados.h"
#include "sistema/encierro.h"
#include "sistema/orden.h"

namespace comprobar {

/// Where a shut-in compiler sees the student's files, each by its name in the student's folder.
inline constexpr std::string_view kCarpetaDeFuentes = "/clase/fuente";

/// The files of `suyos` a compiler is given, each with where it sees it (kCarpetaDeFuentes and
/// its name): the student's own files only (no link), at most kEntradasLeibles of them, `fuente`
/// always; nothing when `fuente` itself cannot be given by its name.
std::optional<std::vector<Archivo>> fuentesDadas(const std::vector<Archivo>& suyos,
                                                 const std::filesystem::path& fuente);

/// The compiler `compilador` (its words, [0] canonical) making `programa` of `fuente`, which it
/// reads as C (`enC`) or as C++ whatever its ending's case, with its warnings on (-Wall before
/// the teacher's words, so that theirs win), the source named so that no name is an option.
/// Shut in by `encierro`, it reads only the system and `dadas` (as fuentesDadas gave them,
/// `fuente` among them), runs in the source's folder as it sees it, and writes only
/// `programa`'s folder; at most `memoria` bytes. Not shut in, it runs in `fuente`'s folder.
Orden ordenDeCompilar(std::vector<std::string> compilador, bool enC,
                      const std::filesystem::path& fuente, const std::vector<Archivo>& dadas,
                      const std::filesystem::path& programa, const Encierro& encierro,
                      std::size_t memoria);

/// Why a compiler failed, when it went past a limit: its time (`vencido`), or its memory, as
/// its words `salida` tell; empty when it just refused the source.
std::string limiteDelCompilador(bool vencido, std::string_view salida,
                                std::chrono::milliseconds tiempo, std::size_t memoria);

}  // namespace comprobar
