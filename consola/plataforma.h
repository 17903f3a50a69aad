// What the console layer does differently on each system: how it reaches the standard streams
// and how a NaN is spelt.
#pragma once

#include <string_view>

#include "lectura.h"

namespace consola::plataforma {

/// How this system's C library spells a NaN whose sign bit is set.
std::string_view nanNegativo();

/// The two streams a program writes on.
enum class Canal { salida, error };

/// Hands `bytes` to the system for `canal`: to a Windows console as its UTF-16, else through the
/// C stream, as they are. False when they could not be written.
bool escribir(Canal canal, std::string_view bytes);

/// Pushes out what `escribir` has buffered for `canal`; with `final`, a character cut at the end
/// is shown as U+FFFD, since nothing more will complete it. False when output was lost.
bool vaciar(Canal canal, bool final);

/// Standard input as the readers take it: typed at a Windows console, its UTF-16 as UTF-8;
/// else the C stream's bytes as they are.
lectura::Fuente& entrada();

}  // namespace consola::plataforma
