/*
 * Checks LocaleDecimalSeparator with Windows locale names: one that uses a point, two that use a
 * comma, and an unknown one that falls back to the point.
 */
#include "DecimalSeparator.h"

#include <gtest/gtest.h>

namespace {

TEST(LocaleDecimalSeparator, ReadsWindowsLocalesAndFallsBackToPoint)
{
    const struct {
        const char* name;
        char separator;
    } cases[] = {
        {"en-US", '.'},
        {"de-DE", ','},
        {"fr-FR", ','},
        {"xx-NOSUCH", '.'},
    };
    for (const auto& row : cases)
        EXPECT_EQ(LocaleDecimalSeparator(row.name), row.separator) << row.name;
}

} // namespace
