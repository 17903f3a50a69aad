// What a learner meant by a command that cannot run as given, and what is wrong with how a
// program is to run, found before its first case: a script or a source named as the program,
// a #! line saved with Windows' line ends, the DLLs of MinGW's runtime it lacks.
#pragma once

#include <string>
#include <vector>

namespace comprobar {

/// True when the file `ejecutable` begins as an executable does, ELF or PE, or cannot be read.
bool esBinario(const std::string& ejecutable);

/// What to type instead of `dado` (checked as `programa`), when it names a file here that is a
/// script (give it to its interpreter) or a source (build it first), begun with "; "; "" else.
std::string queQuisoDecir(const std::string& programa, const std::string& dado);

/// For a #! script whose first line ends in CR, a paragraph that says so and what to do; ""
/// for any other file.
std::string avisoDeGuion(const std::string& programa, const std::string& ejecutable);

/// The DLLs of MinGW's runtime the PE file `ejecutable` imports that are not beside it; none
/// for any other file.
std::vector<std::string> dllsQueFaltan(const std::string& ejecutable);

}  // namespace comprobar
