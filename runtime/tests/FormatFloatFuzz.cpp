// libFuzzer target: any x87 extended value through the "##0.0##" pattern. The
// text must be well-formed, and for every finite value below 2^60 it must equal
// an exact decimal rounding computed here in integers, independently of the
// library conversion the formatter uses.

#include "DecimalSeparator.h"
#include "FormatFloat.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

static_assert(std::numeric_limits<long double>::digits == 64, "built for the x87 format only");

namespace {

struct X87 {
    std::uint64_t significand;
    std::uint16_t signAndExponent;
};

unsigned Exponent(X87 fields)
{
    return fields.signAndExponent & 0x7FFFu;
}

// The explicit integer bit follows the exponent, so every input is a valid
// encoding: no unnormal or pseudo-NaN reaches the formatter.
std::uint64_t Significand(X87 fields)
{
    const std::uint64_t integerBit = std::uint64_t{1} << 63;
    return Exponent(fields) == 0 ? fields.significand & ~integerBit
                                 : fields.significand | integerBit;
}

long double FromFields(X87 fields)
{
    const std::uint64_t significand = Significand(fields);
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &fields.signAndExponent, 2);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The value rounded to three decimals, ties to even, written by "##0.0##";
// empty when the value is out of this oracle's range.
std::string ExactText(X87 fields)
{
    const unsigned exponent = Exponent(fields);
    const bool negative = (fields.signAndExponent & 0x8000u) != 0;
    if (exponent == 0x7FFF || exponent >= 16383 + 60)
        return {};
    const std::uint64_t significand = Significand(fields);
    // value = significand * 2^power
    const int power = (exponent == 0 ? 1 : static_cast<int>(exponent)) - 16383 - 63;

    using u128 = unsigned __int128;
    const u128 thousandths = u128{significand} * 1000; // below 2^74
    u128 rounded;
    if (power >= 0) {
        rounded = thousandths << power;
    } else if (-power >= 128) {
        rounded = 0; // below a ten-thousandth of the smallest step
    } else {
        const int shift = -power;
        rounded = thousandths >> shift;
        const u128 rest = thousandths & ((u128{1} << shift) - 1);
        const u128 half = u128{1} << (shift - 1);
        if (rest > half || (rest == half && (rounded & 1) != 0))
            ++rounded;
    }

    std::string fraction = std::to_string(static_cast<unsigned>(rounded % 1000));
    fraction.insert(0, 3 - fraction.size(), '0');
    while (fraction.size() > 1 && fraction.back() == '0')
        fraction.pop_back();
    const auto whole = static_cast<unsigned long long>(rounded / 1000);
    return (negative && rounded != 0 ? "-" : "") + std::to_string(whole) + "." + fraction;
}

bool WellFormed(const std::string& text)
{
    if (text == "NAN" || text == "INF" || text == "-INF")
        return true;
    std::size_t i = text.rfind('-', 0) == 0 ? 1 : 0;
    const std::size_t point = text.find('.');
    if (point == std::string::npos || point == i || text.size() - point - 1 < 1 ||
        text.size() - point - 1 > 3)
        return false;
    if (text[i] == '0' && point != i + 1)
        return false; // leading zero
    for (std::size_t k = i; k < text.size(); ++k)
        if (k != point && (text[k] < '0' || text[k] > '9'))
            return false;
    if (text.size() - point - 1 > 1 && text.back() == '0')
        return false; // trailing zero beyond the one required
    if (i == 1 && text.find_first_of("123456789") == std::string::npos)
        return false; // "-0.0"
    return true;
}

[[noreturn]] void Fail(const char* what, long double value, const std::string& text,
                       const std::string& expected)
{
    std::fprintf(stderr, "%s: %La gave \"%s\", expected \"%s\"\n", what, value, text.c_str(),
                 expected.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 10)
        return 0;
    X87 fields;
    std::memcpy(&fields.significand, data, 8);
    std::memcpy(&fields.signAndExponent, data + 8, 2);
    const long double value = FromFields(fields);

    SetDecimalSeparator('.');
    const std::string text = FormatFloat("##0.0##", value);
    if (!WellFormed(text))
        Fail("malformed", value, text, "");
    const std::string expected = ExactText(fields);
    if (!expected.empty() && text != expected)
        Fail("misrounded", value, text, expected);
    return 0;
}
