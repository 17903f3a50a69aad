// Facts of the system comprobar runs on.
#pragma once

#include <cstddef>
#include <string_view>

namespace comprobar {

/// Whose rules a transcript follows: Linux's line feed and "-nan", or Windows' CR LF and
/// "-nan(ind)".
enum class Sistema { linux, windows };

/// The system's name as a learner writes it.
constexpr std::string_view nombreDelSistema(Sistema s) {
    return s == Sistema::linux ? "Linux" : "Windows";
}

/// The system comprobar runs on.
extern const Sistema kEsteSistema;

/// What ends an executable's name here: ".exe" on Windows, nothing on Linux.
extern const std::string_view kExtensionEjecutable;

/// The C compiler a class's sources get unless told otherwise.
extern const std::string_view kCompiladorC;
/// The C++ compiler a class's sources get unless told otherwise.
extern const std::string_view kCompiladorCxx;
/// What runs a class's Python sources unless told otherwise.
extern const std::string_view kPython;

/// True where a run can tell a program waiting for its input from a busy one (Linux).
bool pausasVisibles();

/// True where a run can be given a console of its own, whose keyboard comprobar types at: what
/// a program reads with getch() or kbhit() reaches it (Windows, with pseudo-consoles).
bool consolasPropias();

/// How many cores this machine has: how many the class mode runs at a time unless told.
std::size_t nucleos();

/// True when comprobar runs as the system's administrator (root; an elevated token on
/// Windows), whose rights a student's program would have.
bool comoAdministrador();

/// True when comprobar is the only process at its console: a window opened for it alone (a
/// double-click on Windows), which closes when it ends.
bool soloEnSuConsola();

/// True when standard error is a terminal: where a progress line can be rewritten.
bool errorEsTerminal();

}  // namespace comprobar
