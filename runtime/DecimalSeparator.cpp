#include "DecimalSeparator.h"

#include <atomic>
#include <clocale>
#include <langinfo.h>
#include <locale.h>

namespace {

std::atomic<char>& Separator()
{
    // Initialised on first use, so a program that never formats never looks at the locale.
    static std::atomic<char> separator{LocaleDecimalSeparator("")};
    return separator;
}

} // namespace

char DecimalSeparator()
{
    return Separator().load(std::memory_order_relaxed);
}

void SetDecimalSeparator(char separator)
{
    Separator().store(separator, std::memory_order_relaxed);
}

char LocaleDecimalSeparator(const char* localeName)
{
    // A private locale object leaves the C library's global locale untouched.
    locale_t numeric = newlocale(LC_NUMERIC_MASK, localeName, locale_t{});
    if (numeric == locale_t{})
        return '.';
    const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
    const bool singleAscii = radix != nullptr && radix[0] != '\0' && radix[1] == '\0' &&
                             static_cast<unsigned char>(radix[0]) < 0x80;
    const char separator = singleAscii ? radix[0] : '.';
    freelocale(numeric);
    return separator;
}
