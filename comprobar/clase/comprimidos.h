// A student's archive (.zip, .tar, .tar.gz, .tgz) read as a part of their folder, as a
// stranger's: its files and folders only, none outside the folder it is put in, within bounds.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace comprobar {

/// What an archive may hold at most: past any of these it is a bomb, and nothing of it is read.
inline constexpr std::size_t kBytesDeComprimido = std::size_t{8} << 20;  // all its files
inline constexpr std::size_t kEntradasDeComprimido = 500;
inline constexpr std::size_t kHonduraDeComprimido = 8;  // folders in an entry's name

/// Whether a file named `nombre` is an archive of the kinds read, by its ending in any case.
bool esComprimido(std::string_view nombre);

/// What came of an archive: whether its files are in the folder, and a line for each entry left
/// out (a link, a name outside) or for the archive itself when none is read.
struct Descomprimido {
    bool leido = false;
    std::vector<std::string> notas;
};

/// Puts the files and folders of `archivo` in `destino`, a new folder of comprobar's, with
/// their times; an entry that is no file nor folder, or whose name leads outside, is left out.
/// Past the bounds above, or unreadable, `destino` is left empty and `leido` false.
Descomprimido descomprimir(const std::filesystem::path& archivo,
                           const std::filesystem::path& destino);

}  // namespace comprobar
