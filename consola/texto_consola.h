// The text of a Windows console, UTF-16, beside the UTF-8 bytes the programs write and read.
// Plain code with no system call, so the conversions are tested on every system.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace consola::texto_consola {

/// One UTF-16 code unit: wchar_t where it has 16 bits (Windows), so the console's own buffers
/// are used as they are; char16_t elsewhere.
using Unidad = std::conditional_t<sizeof(wchar_t) == 2, wchar_t, char16_t>;
using Texto16 = std::basic_string<Unidad>;

/// UTF-8 bytes as the UTF-16 a console is written with, fed in pieces: a sequence cut between
/// two pieces is completed by the next; each maximal ill-formed part of the bytes becomes one
/// U+FFFD, as a UTF-8 terminal shows it; a line end becomes CR LF, as the C runtime writes it.
class HaciaConsola {
public:
    /// Appends the UTF-16 of `bytes` to `destino`; a sequence cut at the end is held back.
    void convertir(std::string_view bytes, Texto16& destino);
    /// Appends U+FFFD for a sequence left cut, if any: nothing more will complete it.
    void terminar(Texto16& destino);

private:
    static void poner(char32_t punto, Texto16& destino);

    char32_t punto_ = 0;        // the bits of the sequence so far
    int faltan_ = 0;            // continuation bytes still expected
    unsigned char minimo_ = 0;  // the range the next continuation byte must lie in
    unsigned char maximo_ = 0;
};

/// What a console's line reads give, in UTF-16 pieces, as the bytes a program reads: UTF-8, a
/// CR LF as one line end, Ctrl-Z at the start of a line as the end of input. Ctrl-Z later in a
/// line hands over what was typed before it, with no line end, and drops the rest of the line,
/// as Ctrl-D does at a Linux terminal. A surrogate pair or a CR LF cut between two pieces is
/// joined; a lone surrogate becomes U+FFFD.
class DesdeConsola {
public:
    /// Appends the bytes of `trozo` to `destino`. False once the input has ended: what came
    /// before the Ctrl-Z is still appended, nothing after it, in this call or a later one.
    bool convertir(std::basic_string_view<Unidad> trozo, std::string& destino);
    /// Appends what is still held back, when the console has nothing more to give.
    void terminar(std::string& destino);

private:
    void caracter(char32_t u, std::string& destino);
    static void poner(char32_t punto, std::string& destino);

    char32_t alto_ = 0;     // a high surrogate waiting for its pair
    bool retorno_ = false;  // a CR waiting to see whether LF follows
    bool inicioDeLinea_ = true;
    bool descartando_ = false;  // after a Ctrl-Z inside a line, until its line end
    bool fin_ = false;
};

/// A hidden answer typed at a console whose line input is off, put together from the units read
/// one at a time, so the console keeps no copy of it in its history: Backspace (or Ctrl-Backspace)
/// takes back the last character, a surrogate pair whole; Esc takes back the whole line; Enter
/// ends it, with CR LF, as a line read gives it. Ctrl-Z is kept, for DesdeConsola to judge.
class LineaOculta {
public:
    /// Capacity in units; a longer line is handed over in pieces of this size.
    static constexpr std::size_t kCapacidad = 4096;

    enum class Paso {
        sigue,         // more to come
        lista,         // the line is complete: linea() holds it, CR LF at its end
        llena,         // the buffer is full: linea() holds a piece of the line
        interrumpida,  // Ctrl-C: what was typed is dropped
    };

    /// Takes the unit `u`, as typed.
    Paso tomar(Unidad u);
    /// What tomar put together, until vaciar.
    std::basic_string_view<Unidad> linea() const { return {texto_, largo_}; }
    /// Overwrites what was typed and starts a new line.
    void vaciar();

private:
    Unidad texto_[kCapacidad] = {};
    std::size_t largo_ = 0;
};

}  // namespace consola::texto_consola
