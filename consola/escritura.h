// Text of the numbers consola writes, made without the C library's printf.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace consola::escritura {

/// Room for any double in fixed notation with up to two decimals.
inline constexpr std::size_t kLargoReal = 320;

/// Room for any 32-bit integer in decimal: a sign and ten digits.
inline constexpr std::size_t kLargoEntero = 11;

/// Writes `valor` as "%.<decimales>f" does (0 to 2 decimals) into `destino`, exact and with
/// ties to the even digit; returns the text, which lives in `destino`.
std::string_view real(double valor, int decimales, std::span<char, kLargoReal> destino);

/// Writes `valor` in decimal into `destino`; returns the text, which lives in `destino`.
std::string_view entero(std::int32_t valor, std::span<char, kLargoEntero> destino);

}  // namespace consola::escritura
