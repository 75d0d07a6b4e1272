// Compares FixedNotation with the C++ library's exact std::to_chars, which the
// program used before, over every binary32 value in a range and both signs, as
// double and as long double:
//
//     fixed_notation_exhaustive [FIRST LAST DECIMALS]
//
// FIRST and LAST are binary32 bit patterns (default 0x3a800000 and 0x49800000,
// 2^-10 to 2^20: every value the search meets and more). Prints the count of
// values compared and of differences, the first few of them, and exits 1 on any.

#include "FixedNotation.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

template <typename Float> std::string_view Library(std::span<char> buffer, Float value, int decimals)
{
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    return {buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())};
}

} // namespace

int main(int argc, char** argv)
{
    const std::uint32_t first = argc > 1 ? std::uint32_t(std::strtoul(argv[1], nullptr, 0)) : 0x3a800000u;
    const std::uint32_t last = argc > 2 ? std::uint32_t(std::strtoul(argv[2], nullptr, 0)) : 0x49800000u;
    const int decimals = argc > 3 ? std::atoi(argv[3]) : 3;
    std::array<char, 512> expected;
    std::array<char, 512> actual;
    unsigned long long compared = 0;
    unsigned long long differences = 0;
    const auto compare = [&](auto value) {
        ++compared;
        const std::string_view want = Library(expected, value, decimals);
        const std::string_view got = FixedNotation(actual, value, decimals);
        if (want != got && ++differences <= 10)
            std::printf("%a: %.*s, not %.*s\n", static_cast<double>(value), int(got.size()),
                        got.data(), int(want.size()), want.data());
    };
    for (std::uint32_t bits = first; bits < last; ++bits) {
        const float value = std::bit_cast<float>(bits);
        for (const float signed_value : {value, -value}) {
            compare(static_cast<double>(signed_value));
            compare(static_cast<long double>(signed_value));
        }
    }
    std::printf("%llu values compared at %d decimals, %llu differences\n", compared, decimals,
                differences);
    return differences == 0 ? 0 : 1;
}
