#pragma once

// A number in fixed notation with a given count of decimals: rounded exactly from
// its binary value, ties to even, '-' before a negative value and '.' as the point
// whatever the C locale says. Standard libraries differ in what gives that for
// long double, so each way has its own file and the build picks one:
// FixedNotationCharconv.cpp (std::to_chars), FixedNotationPrintf.cpp or
// FixedNotationMingw.cpp.

#include <span>
#include <string_view>

// Writes into `buffer` and returns the text written; throws std::length_error
// when the text and a terminating null do not fit.
std::string_view FixedNotation(std::span<char> buffer, long double value, int decimals);
