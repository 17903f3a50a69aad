#include "escritura.h"

#include <charconv>
#include <cmath>

#include "plataforma.h"

namespace consola::escritura {

std::string_view real(double valor, int decimales, std::span<char, kLargoReal> destino) {
    if (std::isnan(valor)) {
        return std::signbit(valor) ? plataforma::nanNegativo() : std::string_view("nan");
    }
    // to_chars in fixed notation prints the exact binary value, rounding exact ties to even.
    const auto fin = std::to_chars(destino.data(), destino.data() + destino.size(), valor,
                                   std::chars_format::fixed, decimales);
    return {destino.data(), fin.ptr};
}

std::string_view entero(std::int32_t valor, std::span<char, kLargoEntero> destino) {
    const auto fin = std::to_chars(destino.data(), destino.data() + destino.size(), valor);
    return {destino.data(), fin.ptr};
}

}  // namespace consola::escritura
