/*
 * Formats through std::to_chars straight into the caller's buffer; the view returned points into
 * that buffer and leaves out the null.
 */
#include "FixedNotation.h"

#include <charconv>
#include <stdexcept>
#include <system_error>

std::string_view FixedNotation(std::span<char> buffer, long double value, int decimals)
{
    // to_chars rounds exactly and ignores the C locale.
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size() - 1, value,
                                            std::chars_format::fixed, decimals);
    // One byte was held back from to_chars, so the null still fits.
    if (error != std::errc{})
        throw std::length_error("number too long for its buffer");
    *end = '\0';
    return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}
