/*
 * Checks that LocaleDecimalSeparator reads the separator of a named POSIX locale and gives '.' for
 * an unknown name.
 */
#include "DecimalSeparator.h"

#include <gtest/gtest.h>

#include <locale.h>

namespace {

TEST(LocaleDecimalSeparator, ReadsTheLocaleAndFallsBackToPoint)
{
    EXPECT_EQ(LocaleDecimalSeparator("C"), '.');
    EXPECT_EQ(LocaleDecimalSeparator("no_SUCH.locale"), '.');
}

TEST(LocaleDecimalSeparator, ReadsACommaLocale)
{
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8"}) {
        // An uninstalled locale would also give '.', so the probe keeps a missing locale from
        // looking like a wrong answer.
        locale_t probe = newlocale(LC_NUMERIC_MASK, name, locale_t{});
        if (probe == locale_t{})
            continue;
        freelocale(probe);
        EXPECT_EQ(LocaleDecimalSeparator(name), ',') << name;
        return;
    }
    GTEST_SKIP() << "no locale with ',' as separator is installed";
}

} // namespace
