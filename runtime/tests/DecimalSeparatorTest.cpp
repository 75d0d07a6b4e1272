/*
 * Checks that a set separator stays until the next set, and that a guard restores the earlier one
 * despite a change inside its scope.
 */
#include "DecimalSeparator.h"
#include "SeparatorGuard.h"

#include <gtest/gtest.h>

namespace {

TEST(DecimalSeparator, KeepsWhatWasSetUntilSetAgain)
{
    const char before = DecimalSeparator();
    {
        const SeparatorGuard comma(',');
        EXPECT_EQ(DecimalSeparator(), ',');
        SetDecimalSeparator('.');
        EXPECT_EQ(DecimalSeparator(), '.');
    }
    EXPECT_EQ(DecimalSeparator(), before);
}

} // namespace
