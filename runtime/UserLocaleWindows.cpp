#include "DecimalSeparator.h"
#include "UserLocale.h"

#include <windows.h>

#include <cstring>
#include <iterator>
#include <string>

char LocaleDecimalSeparator(const char* localeName)
{
    // Windows names locales by ASCII tags such as "de-DE"; "" is the user's own,
    // as set in the regional settings.
    const std::wstring name(localeName, localeName + std::strlen(localeName));
    wchar_t radix[4] = {}; // the most LOCALE_SDECIMAL can be, terminator included
    const int length = GetLocaleInfoEx(name.empty() ? LOCALE_NAME_USER_DEFAULT : name.c_str(),
                                       LOCALE_SDECIMAL, radix, static_cast<int>(std::size(radix)));
    if (length <= 1)
        return '.';
    return SeparatorOfRadix(std::wstring_view(radix, static_cast<std::size_t>(length - 1)));
}
