#include "FixedNotation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

template <typename Float> std::string Fixed(Float value, int decimals)
{
    std::array<char, 6000> buffer;
    return std::string(FixedNotation(buffer, value, decimals));
}

// The cases a rounding that is not exact, or not ties-to-even, or that goes
// through a wider or a narrower type, gets wrong. Each is exact in binary64,
// so both types must give the same text.
TEST(FixedNotation, RoundsTheExactBinaryValueTiesToEven)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {2.5, 0, "2"},          {3.5, 0, "4"},           {-2.5, 0, "-2"},
        {0.0625, 3, "0.062"},   {0.1875, 3, "0.188"},    {-2.0625, 3, "-2.062"},
        // The binary64 nearest 0.0005 lies above the half; 0.15 below.
        {0.0005, 3, "0.001"},   {0.15, 1, "0.1"},        {0.25, 1, "0.2"},
        // Just off a tie: the bits far below the half decide.
        {std::nextafter(0.0625, 1.0), 3, "0.063"},
        {std::nextafter(0.1875, 0.0), 3, "0.187"},
        {0.9999, 3, "1.000"},   {999.9996, 3, "1000.000"}, {0.5896484, 3, "0.590"},
        {1e20, 1, "100000000000000000000.0"},
        {0x1p100, 0, "1267650600228229401496703205376"},
        // 2^-1074, the least subnormal, and its exact expansion's first digits.
        {0x1p-1074, 3, "0.000"},
        {0x1p-20, 18, "0.000000953674316406"},
        {0.1, 18, "0.100000000000000006"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Fixed(row.value, row.decimals), row.text);
        EXPECT_EQ(Fixed(static_cast<long double>(row.value), row.decimals), row.text);
    }
}

TEST(FixedNotation, WritesTheSignOfEveryNegativeValue)
{
    // The caller decides what a negative zero shows; this writes what it is.
    EXPECT_EQ(Fixed(-0.0, 2), "-0.00");
    EXPECT_EQ(Fixed(-0.0004, 3), "-0.000");
    EXPECT_EQ(Fixed(0.0, 0), "0");
}

TEST(FixedNotation, KeepsEveryDigitOfTheLargestValues)
{
    const std::string largestDouble = Fixed(std::numeric_limits<double>::max(), 0);
    EXPECT_EQ(largestDouble.size(), std::size_t{309});
    EXPECT_EQ(largestDouble.substr(0, 17), "17976931348623157");
    const std::string largest = Fixed(std::numeric_limits<long double>::max(), 1);
    EXPECT_EQ(largest.size(), std::size_t{std::numeric_limits<long double>::max_exponent10} + 3);
}

TEST(FixedNotation, RefusesWhatItCannotWrite)
{
    std::array<char, 6> small;
    EXPECT_EQ(FixedNotation(small, 1.5, 3), "1.500"); // and the null
    EXPECT_THROW(FixedNotation(small, 10.5, 3), std::length_error);
    EXPECT_THROW(FixedNotation(small, -1.5, 3), std::length_error);
    for (const double value : {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()})
        EXPECT_THROW(FixedNotation(small, value, 1), std::invalid_argument);
    EXPECT_THROW(FixedNotation(small, 1.0, -1), std::invalid_argument);
}

} // namespace
