#include "ClosestPair.h"
#include "PatternSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// memcpy rather than std::bit_cast, which libc++ before version 14 lacks.
std::uint32_t Bits(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FromBits(std::uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

struct PairBits {
    std::uint32_t Ax, Ay, Bx, By, ABsqr;
    friend bool operator==(const PairBits&, const PairBits&) = default;
    friend std::ostream& operator<<(std::ostream& out, const PairBits& p)
    {
        return out << std::hex << std::uppercase << p.Ax << ' ' << p.Ay << ' ' << p.Bx << ' '
                   << p.By << ' ' << p.ABsqr;
    }
};

PairBits BitsOf(const TPointPair& p)
{
    return {Bits(p.Ax), Bits(p.Ay), Bits(p.Bx), Bits(p.By), Bits(p.ABsqr)};
}

// The pair the search ends on from its fixed start.
constexpr PairBits kClosest{0x3F16F332, 0x3EB203CB, 0x3FB48001, 0xBEB221FB, 0x3F941BA5};

// Neighbour moved to on each pass, 0 where the step was halved instead.
const std::vector<int> kOutcomes{7, 7, 7, 7, 0, 0, 1, 0, 8, 0, 2, 0, 4, 0,
                                 6, 0, 4, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};

struct Trace {
    std::vector<int> outcomes;
    std::vector<float> steps;
    void operator()(int chosen, float step)
    {
        outcomes.push_back(chosen);
        steps.push_back(step);
    }
};

// Both intermediate precisions must give the same bits: the host's own
// (x87 80-bit here) and binary64, which a host without x87 would use.
template <typename Ext> class PatternSearchTest : public testing::Test {
};
using Precisions = testing::Types<long double, double>;
TYPED_TEST_SUITE(PatternSearchTest, Precisions);

TYPED_TEST(PatternSearchTest, EndsOnTheKnownPairAfterTheKnownPasses)
{
    Trace trace;
    const TPointPair closest = pattern_search::Search<TypeParam>(trace);

    EXPECT_EQ(BitsOf(closest), kClosest);
    EXPECT_EQ(trace.outcomes, kOutcomes);
    EXPECT_EQ(Bits(trace.steps.back()), 0x354CCCCDu); // binary32 0.1 / 2^17
    // After the first four moves the step is still the first one.
    EXPECT_EQ(Bits(trace.steps.at(3)), Bits(0.1f));
}

// Rows chosen where a binary32-only evaluation, or one that rounds the squared
// abscissa gap to binary32 before the sum, gives a different ABsqr.
struct EvaluateCase {
    const char* name;
    std::uint32_t ax, bx;
    PairBits expected;
};

const EvaluateCase kEvaluateCases[] = {
    {"Start", 0x3F800000, 0x3F800000, {0x3F800000, 0x3F800000, 0x3F800000, 0xBF800000, 0x40800000}},
    {"Closest", 0x3F16F332, 0x3FB48001, kClosest},
    {"WrongInBinary32",
     0x3F0D3D32,
     0x3FB96168,
     {0x3F0D3D32, 0x3E9BD8EF, 0x3FB96168, 0xBE9BD8EB, 0x3F96545D}},
    {"WrongWithRoundedGap",
     0x3F0CE50F,
     0x3FB98D79,
     {0x3F0CE50F, 0x3E9B16AB, 0x3FB98D79, 0xBE9B16A9, 0x3F967CAA}},
    {"WrongEitherWay",
     0x3F0CCCCD,
     0x3FB9999B,
     {0x3F0CCCCD, 0x3E9AE148, 0x3FB9999B, 0xBE9AE142, 0x3F9687FD}},
};

TYPED_TEST(PatternSearchTest, EvaluatesPairsToTheKnownBits)
{
    for (const EvaluateCase& row : kEvaluateCases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(BitsOf(pattern_search::Evaluate<TypeParam>(FromBits(row.ax), FromBits(row.bx))),
                  row.expected);
    }
}

// Extended must keep all its digits at run time: a C runtime may set the x87
// unit to binary64's 53 bits (as MSVC's does), and every extended intermediate
// would then be rounded shorter than its type says.
TEST(Extended, KeepsAllItsDigitsAtRunTime)
{
    const volatile Extended one = 1;
    const volatile Extended ulp = std::numeric_limits<Extended>::epsilon();
    EXPECT_NE(one + ulp, one);
}

TEST(FindClosestPair, IsTheHostInstanceOfTheSearch)
{
    EXPECT_EQ(BitsOf(FindClosestPair()), kClosest);
    EXPECT_EQ(BitsOf(EvaluatePair(1.0f, 1.0f)), kEvaluateCases[0].expected);
}

TEST(FindClosestPair, RepeatsBitForBit)
{
    const TPointPair first = FindClosestPair();
    const TPointPair second = FindClosestPair();
    EXPECT_EQ(BitsOf(first), BitsOf(second));
}

// A table whose entries carry only the ABsqr values under test.
pattern_search::Table TableOf(float current, std::initializer_list<float> neighbours)
{
    pattern_search::Table table{};
    table[0].ABsqr = current;
    std::size_t c = 1;
    for (const float value : neighbours)
        table[c++].ABsqr = value;
    return table;
}

struct ChoiceCase {
    const char* name;
    pattern_search::Table table;
    int expected;
};

TEST(ChooseNeighbour, TakesOnlyAStrictlyBetterNeighbourAndTheLowestOnATie)
{
    const ChoiceCase cases[] = {
        {"NoneBetter", TableOf(1.0f, {2, 2, 2, 2, 2, 2, 2, 2}), 0},
        {"EqualIsNotBetter", TableOf(1.0f, {1, 1, 1, 1, 1, 1, 1, 1}), 0},
        {"BestWins", TableOf(1.0f, {2, 0.9f, 2, 0.5f, 2, 0.7f, 2, 2}), 4},
        {"TieGoesToLowest", TableOf(1.0f, {2, 0.5f, 2, 2, 2, 0.5f, 2, 0.5f}), 2},
        {"LastCanWin", TableOf(1.0f, {2, 2, 2, 2, 2, 2, 2, 0.5f}), 8},
        {"OneUlpBetterWins", TableOf(1.0f, {1, 1, 1, 1, 1, 1, std::nextafter(1.0f, 0.0f), 1}), 7},
    };
    for (const ChoiceCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(pattern_search::ChooseNeighbour(row.table), row.expected);
    }
}

TEST(BuildNeighbours, OffsetsAxByCMod3AndBxByCDiv3)
{
    pattern_search::Table table{};
    table[0] = EvaluatePair(1.0f, 1.0f);
    pattern_search::BuildNeighbours<Extended>(table, 0.5f);
    const float expected[9][2] = {{1, 1},       {0.5f, 1}, {1.5f, 1},    {1, 0.5f},   {0.5f, 0.5f},
                                  {1.5f, 0.5f}, {1, 1.5f}, {0.5f, 1.5f}, {1.5f, 1.5f}};
    for (std::size_t c = 0; c < table.size(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(table[c].Ax, expected[c][0]);
        EXPECT_EQ(table[c].Bx, expected[c][1]);
        EXPECT_EQ(BitsOf(table[c]), BitsOf(EvaluatePair(table[c].Ax, table[c].Bx)));
    }
}

} // namespace
