#include "DecimalSeparator.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Run once per locale, each in a process of its own (see CMakeLists.txt),
// because the first read decides the start value.
TEST(InitialDecimalSeparator, FollowsTheUserLocale)
{
    const char* expected = std::getenv("EXPECTED_DECIMAL_SEPARATOR");
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(DecimalSeparator(), expected[0]);
}

} // namespace
