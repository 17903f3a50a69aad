// What a class remembers between runs: each submission's result, kept under all that decides
// it (comprobar's own bytes, the tool's, the case table, the request, and every file the
// compiler could read: the student's own files it is shut in with), so that a class run
// again with nothing changed runs nothing again; and which result each student's program had
// last, for a run that checks only some students.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "clase/clase.h"
#include "clase/entregas.h"

namespace comprobar {

/// The folder, inside the class's, where it is kept; deleting it forgets everything.
inline constexpr std::string_view kCarpetaGuardada = ".comprobar";

/// A short name for `texto` (FNV-1a, 16 hexadecimal digits): the name a result is kept by,
/// never what decides whether it is reused.
std::string huella(std::string_view clave);

/// All that decides a result, each part told apart from the next whatever bytes it holds.
std::string clave(const std::vector<std::string_view>& partes);

/// At most this many bytes, and kEntradasLeibles files, go into a key: past them
/// a result is checked again every time rather than kept under a part of what decides it.
inline constexpr std::size_t kBytesLeibles = std::size_t{8} << 20;
inline constexpr std::size_t kEntradasLeibles = 2000;

/// The folders of the class `clase` that are comprobar's own, as paths below it: its memory
/// (kCarpetaGuardada) and each folder of pages it recorded writing there.
std::vector<std::filesystem::path> carpetasNuestras(const std::filesystem::path& clase);

/// Records in `clase`'s memory that the folder `informes`, which exists, holds comprobar's
/// pages, when it is inside `clase`; false when it is and that cannot be written.
bool anotarInformes(const std::filesystem::path& clase, const std::filesystem::path& informes);

/// Everything a compiler given `dadas` (as fuentesDadas gives them) reads of them: each one's
/// name as it sees it and its bytes; nothing when that is past the limits above or one of them
/// cannot be read.
std::optional<std::string> legible(const std::vector<Archivo>& dadas);

/// The result kept in `carpeta` for exactly `clave`; nothing when none was, what was kept cannot
/// be read back, or `clave` is "" (what decides the result could not all be read).
std::optional<Entrega> recordado(const std::filesystem::path& carpeta, const std::string& clave);

/// Keeps `e` (checked, or not compiled) in `carpeta` for `clave`; the name it is kept by, "" when
/// it could not be written, `e` is no result to keep or `clave` is "".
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
