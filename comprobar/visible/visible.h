// What comprobar shows of a difference: bytes made readable and the lines that differ.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace comprobar {

/// `bytes` as they can be read in a terminal: each line end as \n (and \r before it), a tab
/// as \t, a blank before a line end or at the very end as ·, a backslash as \\, other control
/// bytes and bytes that are not UTF-8 as \xHH, and as \u{HHHH} the characters a terminal shows
/// as nothing or that reorder what follows: Unicode's format characters and default-ignorable
/// code points (zero-width ones, the byte order mark, bidirectional marks, embeddings,
/// overrides and isolates, variation selectors, tags) and the line and paragraph separators.
std::string visible(std::string_view bytes);

/// `bytes` with only the characters visible writes as \u{HHHH} (bidi controls, zero-width
/// and other invisible ones) so written; all else as it is.
std::string sinInvisibles(std::string_view bytes);

/// As visible, a long text cut after its first few hundred bytes, with how many more there are
/// of the `llegados` that arrived (the text's own size when it is all that arrived).
std::string visibleCorto(std::string_view linea, std::size_t llegados = 0);

/// The offset of the first byte in which `a` and `b` differ (the shorter one's size when one
/// begins the other).
std::size_t primeraDiferencia(std::string_view a, std::string_view b);

/// The lines in which `recibida` differs from `esperada`, as a unified diff of their visible
/// forms, then the offset of the first differing byte and both sizes. `recibida` is what was
/// kept of `llegados` bytes that arrived; when more arrived, both numbers are said.
std::string diferencias(std::string_view esperada, std::string_view recibida,
                        std::size_t llegados = 0);

/// `ms` in seconds as a Spanish speaker writes them: 5, 0,5, 86400.
std::string segundosEnPalabras(std::chrono::milliseconds ms);

/// The width of the terminal the help and the lists are written for.
inline constexpr std::size_t kColumnas = 80;

/// `texto` cut at blanks into lines of at most kColumnas letters, each after the first begun
/// with `sangria`, and ended by a line end; `cola` ends it and is never cut.
std::string partido(std::string texto, std::string_view sangria, std::string_view cola = {});

/// `texto`, lines of which may be longer than kColumnas (a diff of a long line), with each such
/// line folded: its rest on lines of their own, each begun with kSeguida and none longer.
inline constexpr std::string_view kSeguida = "    …";
std::string plegado(std::string_view texto);

/// `texto` with its ASCII capitals in lower case and every other byte as it is: names told
/// apart as Windows, which ignores case, tells them.
std::string minusculas(std::string_view texto);

}  // namespace comprobar
