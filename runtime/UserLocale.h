#pragma once

// The locale's platform layer: UserLocalePosix.cpp, UserLocaleWindows.cpp or,
// in a browser, UserLocaleWeb.cpp, chosen by CMake, reads a locale's decimal
// separator from the system and defines LocaleDecimalSeparator
// (DecimalSeparator.h).

#include <string_view>
#include <type_traits>

// The separator a locale's radix string gives: its one ASCII character, or '.'
// when the radix is longer or not ASCII, which a single char cannot carry.
template <typename Char> char SeparatorOfRadix(std::basic_string_view<Char> radix)
{
    const bool singleAscii =
        radix.size() == 1 && static_cast<std::make_unsigned_t<Char>>(radix[0]) < 0x80u;
    return singleAscii ? static_cast<char>(radix[0]) : '.';
}
