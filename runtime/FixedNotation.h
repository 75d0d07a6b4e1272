#pragma once

// A finite number in fixed notation with a given count of decimals (0 to 64),
// rounded exactly from its binary value, ties to even: '-' before a value
// whose sign bit is set, '.' as the point, whatever the C locale says. It
// works in integers on the value's own significand and exponent, so the text
// is the same on every target, with no C library's printf or to_chars.

#include <span>
#include <string_view>

// Writes into `buffer` and returns the text written. Throws
// std::invalid_argument for a NaN, an infinity or decimals out of range, and
// std::length_error when the text and a terminating null do not fit.
std::string_view FixedNotation(std::span<char> buffer, double value, int decimals);
std::string_view FixedNotation(std::span<char> buffer, long double value, int decimals);
