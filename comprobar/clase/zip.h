// A zip of files made in memory, as a course platform takes feedback files back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace comprobar {

/// One file of a zip: its path inside ("carpeta/informe.html", UTF-8) and its bytes.
struct ArchivoDeZip {
    std::string ruta, contenido;
};

/// `archivos` as the zip `destino`, made or replaced, their names marked as UTF-8; false, and
/// `problema` said, when it cannot be written.
bool escribirZip(const std::filesystem::path& destino, const std::vector<ArchivoDeZip>& archivos,
                 std::string& problema);

}  // namespace comprobar
