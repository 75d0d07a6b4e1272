#include "FixedNotation.h"

#include <cstdio>
#include <stdexcept>

// For Windows with MinGW-w64: its own printf (gdtoa) prints long double
// exactly, rounding ties to even, and is in the program already. libstdc++'s
// to_chars would bring Ryu's tables, about half of the program's size, for
// three short numbers. That printf writes the C locale's point, so the point
// is put back as '.' after the integer digits.
std::string_view FixedNotation(std::span<char> buffer, long double value, int decimals)
{
    const int length = __mingw_snprintf(buffer.data(), buffer.size(), "%.*Lf", decimals, value);
    if (length < 0 || static_cast<std::size_t>(length) >= buffer.size())
        throw std::length_error("number too long for its buffer");
    std::size_t end = static_cast<std::size_t>(length);
    if (decimals > 0) {
        // [-]digits, the point (one or more bytes), then exactly `decimals` digits.
        const std::size_t fraction = end - static_cast<std::size_t>(decimals);
        std::size_t point = buffer[0] == '-' ? 1 : 0;
        while (buffer[point] >= '0' && buffer[point] <= '9')
            ++point;
        buffer[point] = '.';
        for (std::size_t i = fraction; i < end; ++i)
            buffer[++point] = buffer[i];
        end = point + 1;
        buffer[end] = '\0';
    }
    return {buffer.data(), end};
}
