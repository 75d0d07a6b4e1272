/*
 * Checks how numbers, coordinate pairs, the distance and the spoken sentence are worded. Number
 * formatting reads a process-wide decimal separator, so each test that formats one holds a
 * SeparatorGuard first and does not depend on what ran before it.
 */
#include "ResultText.h"
#include "SeparatorGuard.h"

#include <gtest/gtest.h>

namespace {

// 0.5896484 rounds to 0.590 and drops the trailing zero, while 2 keeps one zero as 2.0.
TEST(FormatResult, WritesAtMostThreeDecimalsAndAtLeastOne)
{
    const SeparatorGuard point('.');
    // Written as long double, which is at least as wide as Extended everywhere.
    const struct {
        long double value;
        const char* text;
    } cases[] = {
        {2, "2.0"},           {0.5, "0.5"},         {0.3476852L, "0.348"},
        {0.5896484L, "0.59"}, {1.4101564L, "1.41"}, {-0.3479155L, "-0.348"},
        {1234.5, "1234.5"},   {1, "1.0"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(FormatResult(static_cast<Extended>(row.value)), row.text) << row.value;
}

TEST(CoordText, BracketsTwoNumbersAroundSpaceCommaSpace)
{
    const SeparatorGuard point('.');
    EXPECT_EQ(CoordText(0.5, -2), "(0.5 , -2.0)");
}

TEST(ResultTexts, ShowTheClosestPair)
{
    const SeparatorGuard point('.');
    const TPointPair closest = FindClosestPair();
    // Rounded, A and B mirror each other about (1, 0): 0.59 + 1.41 = 2.
    EXPECT_EQ(CoordText(closest.Ax, closest.Ay), "(0.59 , 0.348)");
    EXPECT_EQ(CoordText(closest.Bx, closest.By), "(1.41 , -0.348)");
    EXPECT_EQ(FormatResult(Distance(closest)), "1.076");
}

TEST(ResultTexts, DistanceIsTheUnroundedExtendedRoot)
{
    const Extended distance = Distance(FindClosestPair());
    EXPECT_NEAR(static_cast<double>(distance), 1.0756828734, 1e-10);
    // Narrowing to float and widening back would change nothing if the root had already been
    // rounded to binary32.
    EXPECT_NE(distance, Extended{static_cast<float>(distance)}) << "rounded to binary32";
}

TEST(ResultTexts, AreSpokenEachAfterItsCaption)
{
    // The arguments are finished texts, so no separator guard is needed.
    EXPECT_EQ(SpokenResults("(0.59 , 0.348)", "(1.41 , -0.348)", "1.076"),
              "A (0.59 , 0.348), B (1.41 , -0.348), shortest distance 1.076");
}

TEST(ResultTexts, FollowTheProcessSeparator)
{
    // Whoever shows the texts must set '.' first; the comma of " , " stays.
    const SeparatorGuard comma(',');
    EXPECT_EQ(CoordText(0.5, -2), "(0,5 , -2,0)");
}

} // namespace
