// The students' pages as a course platform takes feedback files back, all in one zip.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "clase/clase.h"
#include "clase/zip.h"

namespace comprobar {

/// Each page of a student with a platform's number, in Moodle's folder for them:
/// "<name>_<number>_assignfeedback_file_/informe.html", the name with no "_" (Moodle splits
/// there, and its second part must be the number) nor what a system refuses in a folder's name.
std::vector<ArchivoDeZip> retroalimentacion(const Clase& c);

/// The zip of the pages in `carpeta` ("informes" makes "informes.zip"), written and said on
/// standard output when some student has a platform's number; true and nothing done when none
/// has. False, and `problema` said, when it cannot be written.
bool escribirRetroalimentacion(const Clase& c, const std::filesystem::path& carpeta,
                               std::string& problema);

}  // namespace comprobar
