// Names as a Spanish speaker reads them: the same whatever their accents and case, and in the
// order of a Spanish list ("Álvarez" before "Ortega", "Nuño" after "Nuno").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace comprobar {

/// `texto` in lower case and without its diacritics (á, Ü, ç and ñ, precomposed or with
/// combining marks, are a, u, c and n), for names typed without them to be found; characters
/// beyond Latin-1 and Latin Extended-A are kept as they are, bytes that are not UTF-8 too.
std::string sinTildes(std::string_view texto);

/// Whether `a` goes before `b` in a Spanish list: first by their letters, accents and case
/// aside, ñ after n, a comma before a blank ("Ortega, Ana" before "Ortega Ramos, Luis"); the
/// same letters by their bytes, so that only equal names are equal.
bool antesEnEspanol(std::string_view a, std::string_view b);

/// How many characters (code points) must be added, removed or changed to make `a` into `b`.
std::size_t distancia(std::string_view a, std::string_view b);

}  // namespace comprobar
