#include "ResultText.h"

#include "FormatFloat.h"
#include "Unit1Layout.h"

#include <cmath>
#include <string_view>

std::string FormatResult(Extended value)
{
    return FormatFloat("##0.0##", value);
}

std::string CoordText(Extended x, Extended y)
{
    const std::string first = FormatResult(x);
    const std::string second = FormatResult(y);
    std::string text;
    text.reserve(first.size() + second.size() + 5);
    text.append("(").append(first).append(" , ").append(second).append(")");
    return text;
}

Extended Distance(const TPointPair& pair)
{
    // Not rounded to binary32: the text shows the root of the stored square.
    return std::sqrt(Extended{pair.ABsqr});
}

namespace {

// The caption of the label whose buddy `name` is, then a space; "" when none.
std::string CaptionOf(std::string_view name)
{
    for (const TControlLayout& control : Unit1Layout::Controls)
        if (name == control.Buddy)
            return std::string(control.Caption) + ' ';
    return {};
}

} // namespace

std::string SpokenResults(const std::string& aText, const std::string& bText,
                          const std::string& abText)
{
    return CaptionOf("Acoords") + aText + ", " + CaptionOf("Bcoords") + bText + ", " +
           CaptionOf("ABlabel") + abText;
}
