#include "ResultText.h"

#include "FormatFloat.h"

#include <cmath>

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
