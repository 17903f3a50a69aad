// A student's archive (.zip, .tar, .tar.gz, .tgz) read as a part of their folder, as a
// stranger's: its files and folders only, none outside the folder it is put in, within bounds.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace comprobar {

/// What a student's archives may hold at most, all together: past any of these an archive is a
/// bomb, and nothing of it is read.
inline constexpr std::size_t kBytesDeComprimido = std::size_t{8} << 20;  // all their files
inline constexpr std::size_t kEntradasDeComprimido = 500;
inline constexpr std::size_t kHonduraDeComprimido = 8;  // folders in an entry's name

/// What is left of a student's bounds as their archives are read.
struct Cupo {
    std::size_t bytes = kBytesDeComprimido, entradas = kEntradasDeComprimido;
};

/// Whether a file named `nombre` is an archive of the kinds read, by its ending in any case.
bool esComprimido(std::string_view nombre);

/// What came of an archive: whether its files are in the folder, and a line for each entry left
/// out (a link, a name outside) or for the archive itself when none is read.
struct Descomprimido {
    bool leido = false;
    std::vector<std::string> notas;
};

/// Puts the files and folders of `archivo` in `destino`, a new folder of comprobar's, with
/// their times, taking what they hold from `queda`; an entry that is no file nor folder, or
/// whose name leads outside, is left out. Past `queda` or kHonduraDeComprimido, or unreadable,
/// `destino` is left empty, `queda` as it was and `leido` false.
Descomprimido descomprimir(const std::filesystem::path& archivo,
                           const std::filesystem::path& destino, Cupo& queda);

}  // namespace comprobar
