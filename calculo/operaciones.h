// The four calculator routines: 32-bit wrap-around for whole numbers, results in single precision.
#pragma once

#include <cstdint>

/// primero + segundo, wrapped to 32 bits, then rounded to the nearest float.
float sumarNumeros(std::int32_t primero, std::int32_t segundo);

/// primero - segundo, wrapped to 32 bits, then rounded to the nearest float.
float restarNumeros(std::int32_t primero, std::int32_t segundo);

/// primero × segundo, wrapped to 32 bits, then rounded to the nearest float.
float multiplicarNumeros(std::int32_t primero, std::int32_t segundo);

/// primero ÷ segundo in single precision: a divisor of 0 gives ±inf, or NaN for 0 ÷ 0.
float dividirNumeros(float primero, std::int32_t segundo);
