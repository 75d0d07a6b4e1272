#pragma once

#include <string>
#include <string_view>

// Formats a number by a picture pattern such as "##0.0##": '0' is a digit that is
// always written, '#' one that is written only when significant, and '.' marks
// where the decimal separator goes. The separator written is DecimalSeparator().
//
// The value is rounded to as many decimals as the pattern has placeholders after
// the point, exactly and ties to even. Digits are never grouped; a value that
// rounds to zero has no sign. NaN and infinities are written "NAN", "INF", "-INF".
// Throws std::invalid_argument for a pattern with any other character, a second
// point, or more than 18 placeholders after the point.
// Each floating type is formatted in its own precision, so a program whose
// values are all double never needs long double arithmetic.
std::string FormatFloat(std::string_view pattern, double value);
std::string FormatFloat(std::string_view pattern, long double value);
