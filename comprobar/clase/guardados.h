// What a class remembers between runs: each submission's result, kept under all that decides
// it, so that a class run again with nothing changed runs nothing again; and which result each
// student's program had last, for a run that checks only some students.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clase/clase.h"

namespace comprobar {

/// The folder, inside the class's, where it is kept; deleting it forgets everything.
inline constexpr std::string_view kCarpetaGuardada = ".comprobar";

/// A short name for `texto` (FNV-1a, 16 hexadecimal digits): the name a result is kept by,
/// never what decides whether it is reused.
std::string huella(std::string_view clave);

/// All that decides a result, each part told apart from the next whatever bytes it holds.
std::string clave(const std::vector<std::string_view>& partes);

/// The result kept in `carpeta` for exactly `clave`, and the name it is kept by; nothing when
/// none was, or what was kept cannot be read back.
std::optional<Entrega> recordado(const std::filesystem::path& carpeta, const std::string& clave);

/// Keeps `e` (checked, or not compiled) in `carpeta` for `clave`; the name it is kept by, "" when
/// it could not be written or `e` is no result to keep.
std::string recordar(const std::filesystem::path& carpeta, const std::string& clave,
                     const Entrega& e);

/// The result kept by `nombre`, whatever it was kept for.
std::optional<Entrega> recordadoPorNombre(const std::filesystem::path& carpeta,
                                          const std::string& nombre);

/// Each student's last results: per student (their name and number, tab between), per program,
/// the name its result is kept by.
using Ultimos = std::map<std::string, std::map<std::string, std::string>>;
std::optional<Ultimos> leerUltimos(const std::filesystem::path& carpeta);
bool escribirUltimos(const std::filesystem::path& carpeta, const Ultimos& u);

}  // namespace comprobar
