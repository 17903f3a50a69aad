// Standard base64 (RFC 4648 alphabet) without padding, as the hash strings of the settings use it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace acceso {

/// `datos` in base64, without the trailing "=" padding.
std::string codificarBase64(std::span<const unsigned char> datos);

/// The bytes of `texto`; nothing when it holds a byte outside the alphabet, padding, a length
/// no byte count gives, or unused low bits that are not zero (so each value has one spelling).
std::optional<std::vector<unsigned char>> decodificarBase64(std::string_view texto);

}  // namespace acceso
