// Whether a file in a student's folder is the student's own, and not another name for a file
// of someone else's: a hard link to the teacher's solutions is a file like any other to a
// directory listing.
#pragma once

#include <filesystem>

namespace comprobar {

/// `archivo` is a regular file with one name only and, where the system tells, the owner of
/// the folder `carpeta` it is in; false when that cannot be read.
bool esPropio(const std::filesystem::path& archivo, const std::filesystem::path& carpeta);

}  // namespace comprobar
