// espaciado: reads one line and writes it back letter-spaced, a blank between every two
// neighbouring bytes that are not blanks.
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "consola.h"

/// The letter-spaced copy of `texto`, owned by the caller; null when memory cannot be had.
/// Works on bytes: each byte of a multi-byte UTF-8 letter counts as one character.
std::unique_ptr<char[]> ConvertirEspaciado(const char* texto) {
    const std::size_t n = std::strlen(texto);
    std::unique_ptr<char[]> resultado(new (std::nothrow) char[2 * n + 1]);
    if (!resultado) {
        return nullptr;
    }
    std::size_t j = 0;
    for (std::size_t i = 0; i < n; ++i) {
        resultado[j++] = texto[i];
        if (i + 1 < n && texto[i] != ' ' && texto[i + 1] != ' ') {
            resultado[j++] = ' ';
        }
    }
    resultado[j] = '\0';
    return resultado;
}

int main() {
    // Zeroed, so end of input before any text leaves an empty text.
    std::array<char, 100> linea{};
    consola::escribir("Escriba un texto.\n> ");
    consola::leerLinea(linea);

    const std::unique_ptr<char[]> espaciado = ConvertirEspaciado(linea.data());
    if (espaciado) {
        consola::escribirLinea(std::string_view(espaciado.get()));
    }
    return consola::terminar(0);
}
