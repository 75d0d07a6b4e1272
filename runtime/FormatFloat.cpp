/*
 * Turns a number into text in three steps: the pattern is reduced to digit counts, FixedNotation
 * rounds the value to the largest number of decimals allowed, and surplus zeros are then cut from
 * both ends. Rounding happens once, before any trimming, so trimming never changes the value
 * shown. Both public overloads share one template.
 */
#include "FormatFloat.h"

#include "DecimalSeparator.h"
#include "FixedNotation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Also sizes the buffer in Format, so the check in ParsePicture must keep to it.
constexpr std::size_t kMaxFractionDigits = 18;

// For "##0.0##" the counts are 1, 1 and 3.
struct Picture {
    std::size_t minInteger = 0;  // digits before the point, counted from the first '0'
    std::size_t minFraction = 0; // digits after the point, up to the last '0'
    std::size_t maxFraction = 0; // all placeholders after the point
};

Picture ParsePicture(std::string_view pattern)
{
    Picture picture;
    bool afterPoint = false;
    bool zeroSeen = false;
    for (const char c : pattern) {
        if (c == '.') {
            if (afterPoint)
                throw std::invalid_argument("picture pattern has more than one '.'");
            afterPoint = true;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++picture.maxFraction;
                if (c == '0')
                    picture.minFraction = picture.maxFraction;
            } else {
                // A '#' after the first '0' counts as a required digit too: "0##" asks for three.
                zeroSeen = zeroSeen || c == '0';
                if (zeroSeen)
                    ++picture.minInteger;
            }
        } else {
            throw std::invalid_argument("picture pattern supports only '0', '#' and '.'");
        }
    }
    if (picture.maxFraction > kMaxFractionDigits)
        throw std::invalid_argument("picture pattern has too many places after the point");
    return picture;
}

template <typename Float> std::string Format(std::string_view pattern, Float value)
{
    const Picture picture = ParsePicture(pattern);
    // These must return before FixedNotation, which throws for them; a bad pattern has thrown
    // already.
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";

    // The digits and the sign, exactly rounded, whatever locale the process runs
    // in; the separator is ours.
    constexpr std::size_t kIntegerDigits = std::numeric_limits<Float>::max_exponent10 + 1;
    // Room for sign, integer digits, point, fraction and terminating null.
    std::array<char, 1 + kIntegerDigits + 1 + kMaxFractionDigits + 1> buffer;
    std::string_view text = FixedNotation(buffer, value, static_cast<int>(picture.maxFraction));

    const bool negative = text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    // Judged on the rounded digits: -0.0004 at three decimals is "-0.000" and loses its sign.
    const bool zero = text.find_first_of("123456789") == std::string_view::npos;
    const std::size_t point = text.find('.');
    std::string_view integer = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);

    // With no '0' before the point even a lone zero goes, so "#.##" writes 0.5 as ".5".
    while (integer.size() > picture.minInteger && integer.front() == '0')
        integer.remove_prefix(1);
    // With "##0.0##", "1.410" becomes "1.41" and "1.000" becomes "1.0".
    while (fraction.size() > picture.minFraction && fraction.back() == '0')
        fraction.remove_suffix(1);

    std::string result;
    result.reserve(1 + std::max(integer.size(), picture.minInteger) + 1 + fraction.size());
    if (negative && !zero)
        result += '-';
    if (integer.size() < picture.minInteger)
        result.append(picture.minInteger - integer.size(), '0');
    result += integer;
    // Without a fraction the separator is neither written nor read.
    if (!fraction.empty()) {
        result += DecimalSeparator();
        result += fraction;
    }
    return result;
}

} // namespace

std::string FormatFloat(std::string_view pattern, double value)
{
    return Format(pattern, value);
}

std::string FormatFloat(std::string_view pattern, long double value)
{
    return Format(pattern, value);
}
