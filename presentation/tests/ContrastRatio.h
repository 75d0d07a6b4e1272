#pragma once

// WCAG 2's contrast ratio of two sRGB colours, for the tests that measure a
// front end's text against the background it is drawn on (4.5:1 is the least
// for text of this size).

#include <algorithm>
#include <cmath>

struct SrgbColour {
    int Red;
    int Green;
    int Blue;
};

inline double RelativeLuminance(SrgbColour colour)
{
    const auto linear = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.Red) + 0.7152 * linear(colour.Green) +
           0.0722 * linear(colour.Blue);
}

inline double ContrastRatio(SrgbColour a, SrgbColour b)
{
    const double first = RelativeLuminance(a);
    const double second = RelativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}
