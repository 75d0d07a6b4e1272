#include "DecimalSeparator.h"
#include "UserLocale.h"

#include <emscripten.h>

#include <string_view>

// In a browser the user's locale is the browser's language, and locales are
// named by BCP 47 tags ("de-DE"); "" names the browser's own. Returns the one
// UTF-16 unit of the tag's decimal separator, or -1 when it is longer or the
// tag is malformed.
// clang-format off
EM_JS(int, IntlDecimalSeparator, (const char* name), {
    let tag = "";
    for (let at = name; HEAPU8[at] !== 0; ++at)
        tag += String.fromCharCode(HEAPU8[at]);
    try {
        const parts = new Intl.NumberFormat(tag || undefined).formatToParts(0.5);
        const decimal = parts.find(part => part.type === "decimal");
        return decimal && decimal.value.length === 1 ? decimal.value.charCodeAt(0) : -1;
    } catch (error) {
        return -1;
    }
});
// clang-format on

char LocaleDecimalSeparator(const char* localeName)
{
    const int unit = IntlDecimalSeparator(localeName);
    if (unit < 0)
        return '.';
    const char16_t radix = static_cast<char16_t>(unit);
    return SeparatorOfRadix(std::u16string_view(&radix, 1));
}
