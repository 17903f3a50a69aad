// Paths: their UTF-8 text, and the temporary folders of the runs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace comprobar {

/// A new empty folder of ours for one run.
std::optional<std::filesystem::path> carpetaNueva(std::string& problema);

/// The path a UTF-8 text names, and a path's UTF-8 text: Windows' C++ library cannot convert
/// narrow text to a path itself.
std::filesystem::path ruta(std::string_view utf8);
std::string enUtf8(const std::filesystem::path& ruta);

}  // namespace comprobar
