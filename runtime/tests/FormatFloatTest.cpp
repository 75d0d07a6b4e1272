/*
 * Checks the text FormatFloat gives for a pattern and a long double. A table of named cases covers
 * rounding, signs, non-finite values and the placement of placeholders; separate tests cover the
 * separator, refused patterns and the largest value. Tests that compare text first set the
 * process-wide separator through a SeparatorGuard, which puts the old one back at the end of the
 * test, so the outcome depends neither on the locale nor on test order.
 */
#include "FormatFloat.h"
#include "SeparatorGuard.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace {

struct Case {
    // Ends up in the test's name, so GoogleTest needs it unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* pattern;
    // A double literal widens to this type without changing value, which lets a row test the
    // binary64 neighbour of a decimal.
    long double value;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
void PrintTo(const Case& row, std::ostream* out)
{
    *out << row.name;
}

class FormatFloatTest : public testing::TestWithParam<Case> {};

TEST_P(FormatFloatTest, Formats)
{
    const SeparatorGuard point('.');
    EXPECT_EQ(FormatFloat(GetParam().pattern, GetParam().value), GetParam().expected);
}

constexpr long double kInf = std::numeric_limits<long double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Picture, FormatFloatTest,
    testing::Values(
        // Rounding to three decimals, around each decision.
        Case{"Half", "##0.0##", 0.5L, "0.5"}, Case{"Integer", "##0.0##", 2.0L, "2.0"},
        Case{"Zero", "##0.0##", 0.0L, "0.0"},
        // The digits are those of the exact binary value: 0.0005L lies just below
        // the half, the binary64 0.0005 just above it.
        Case{"BelowHalfThousandth", "##0.0##", 0.00049L, "0.0"},
        Case{"HalfThousandthExtended", "##0.0##", 0.0005L, "0.0"},
        Case{"HalfThousandthBinary64", "##0.0##", 0.0005, "0.001"},
        Case{"BelowOneAndHalf", "##0.0##", 0.00149L, "0.001"},
        Case{"OneAndHalfExtended", "##0.0##", 0.0015L, "0.001"},
        Case{"OneAndHalfBinary64", "##0.0##", 0.0015, "0.002"},
        Case{"CarriesIntoInteger", "##0.0##", 0.9999L, "1.0"},
        Case{"CarriesThroughNines", "##0.0##", 999.9996L, "1000.0"},
        Case{"ThirdDecimalDropped", "##0.0##", 0.5896484L, "0.59"},
        Case{"ThreeDecimals", "##0.0##", 0.3476852L, "0.348"},
        Case{"TwoDecimals", "##0.0##", 1.4101564L, "1.41"},
        Case{"Negative", "##0.0##", -0.3479155L, "-0.348"},
        Case{"NoGrouping", "##0.0##", 1234.5L, "1234.5"},
        // 0.0625 and 0.1875 are exact binary halves at the fourth decimal: ties go to even.
        Case{"ExactTieDown", "##0.0##", 0.0625L, "0.062"},
        Case{"ExactTieUp", "##0.0##", 0.1875L, "0.188"},
        Case{"NegativeExactTie", "##0.0##", -2.0625L, "-2.062"},
        // A negative value that rounds to zero is zero, not "-0.0".
        Case{"NegativeRoundsToZero", "##0.0##", -0.0004L, "0.0"},
        Case{"NegativeZero", "##0.0##", -0.0L, "0.0"},
        Case{"NegativeRoundsAwayFromZero", "##0.0##", -0.0006L, "-0.001"},
        // Large values keep every integer digit.
        Case{"Large", "##0.0##", 1e20L, "100000000000000000000.0"},
        Case{"Huge", "##0.0##", 0x1p100L, "1267650600228229401496703205376.0"},
        Case{"NaN", "##0.0##", std::numeric_limits<long double>::quiet_NaN(), "NAN"},
        Case{"Infinity", "##0.0##", kInf, "INF"},
        Case{"NegativeInfinity", "##0.0##", -kInf, "-INF"},
        // Other placements of the placeholders.
        Case{"PaddedInteger", "000", 5.0L, "005"}, Case{"NoPoint", "##0", 2.5L, "2"},
        Case{"FixedDecimals", "0.00", 1.5L, "1.50"}, Case{"OptionalInteger", "#.##", 0.25L, ".25"},
        Case{"MinimumFractionInTheMiddle", "0.#0#", 1.5L, "1.50"}),
    [](const testing::TestParamInfo<Case>& row) { return row.param.name; });

TEST(FormatFloat, WritesTheCurrentSeparator)
{
    const SeparatorGuard comma(',');
    EXPECT_EQ(FormatFloat("##0.0##", 0.5L), "0,5");
    EXPECT_EQ(FormatFloat("##0.0##", 2.0L), "2,0");
    // A pattern without a point writes no separator at all.
    EXPECT_EQ(FormatFloat("##0", 2.0L), "2");
}

TEST(FormatFloat, RejectsPatternsItDoesNotSupport)
{
    for (const char* pattern :
         {"#,##0.0", "0.0E+00", "0..0", "0.0;-0.0", "0.0000000000000000000"}) {
        SCOPED_TRACE(pattern);
        EXPECT_THROW(FormatFloat(pattern, 1.0L), std::invalid_argument);
    }
}

TEST(FormatFloat, LargestValueFitsItsBuffer)
{
    const SeparatorGuard point('.');
    const std::string text = FormatFloat("##0.0##", std::numeric_limits<long double>::max());
    // The largest value has max_exponent10 + 1 integer digits; the 2 covers the point and one
    // decimal. In the x87 format that is 4932 + 1 + 2 = 4935.
    EXPECT_EQ(text.size(), std::size_t{std::numeric_limits<long double>::max_exponent10} + 1 + 2);
    EXPECT_EQ(text.substr(text.size() - 2), ".0");
}

} // namespace
