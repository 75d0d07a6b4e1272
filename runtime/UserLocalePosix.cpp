#include "DecimalSeparator.h"
#include "UserLocale.h"

#include <langinfo.h>
#include <locale.h>

char LocaleDecimalSeparator(const char* localeName)
{
    // A private locale object leaves the C library's global locale untouched.
    locale_t numeric = newlocale(LC_NUMERIC_MASK, localeName, locale_t{});
    if (numeric == locale_t{})
        return '.';
    const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
    const char separator = radix != nullptr ? SeparatorOfRadix(std::string_view(radix)) : '.';
    freelocale(numeric);
    return separator;
}
