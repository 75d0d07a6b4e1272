#include "FixedNotation.h"

#include <cstdio>
#include <stdexcept>

// For WebAssembly, where long double is binary128: libc++ has no floating-point
// to_chars before version 14, and later versions format long double through
// double, dropping digits. emscripten's C library (musl) prints long double
// exactly, rounding ties to even, and always with '.'; it must be linked with
// its full long double printf (-sPRINTF_LONG_DOUBLE=1), which the build does.
std::string_view FixedNotation(std::span<char> buffer, long double value, int decimals)
{
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.*Lf", decimals, value);
    if (length < 0 || static_cast<std::size_t>(length) >= buffer.size())
        throw std::length_error("number too long for its buffer");
    return {buffer.data(), static_cast<std::size_t>(length)};
}
