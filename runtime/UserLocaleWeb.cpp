#include "DecimalSeparator.h"
#include "UserLocale.h"

#include <string_view>

// In a browser the user's locale is the browser's language, and locales are
// named by BCP 47 tags ("de-DE"); "" names the browser's own. Returns the one
// UTF-16 unit of the tag's decimal separator, or -1 when it is longer or the
// tag is malformed. It is JavaScript, web/UserLocale.js, which the link
// checks is there, and which the page's loader gives the page's program and
// emscripten's JavaScript the tests.
extern "C" int IntlDecimalSeparator(const char* tag);

char LocaleDecimalSeparator(const char* localeName)
{
    const int unit = IntlDecimalSeparator(localeName);
    if (unit < 0)
        return '.';
    const char16_t radix = static_cast<char16_t>(unit);
    return SeparatorOfRadix(std::u16string_view(&radix, 1));
}
