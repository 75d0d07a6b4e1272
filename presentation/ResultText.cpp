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

// Appends the caption of the label whose buddy `name` is, then a space, then
// `text`; the caption and its space only when the form has such a label.
void AppendCaptioned(std::string& sentence, std::string_view name, std::string_view text)
{
    for (const TControlLayout& control : Unit1Layout::Controls)
        if (name == control.Buddy)
            sentence.append(control.Caption).append(" ");
    sentence.append(text);
}

} // namespace

std::string SpokenResults(const std::string& aText, const std::string& bText,
                          const std::string& abText)
{
    std::string sentence;
    AppendCaptioned(sentence, "Acoords", aText);
    sentence.append(", ");
    AppendCaptioned(sentence, "Bcoords", bText);
    sentence.append(", ");
    AppendCaptioned(sentence, "ABlabel", abText);
    return sentence;
}
