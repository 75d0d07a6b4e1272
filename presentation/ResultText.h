#pragma once

// The texts that show a closest pair: numbers by the pattern "##0.0##" and
// coordinates as "(x , y)". They use the process-wide DecimalSeparator().

#include "ClosestPair.h"

#include <string>

std::string FormatResult(Extended value);
std::string CoordText(Extended x, Extended y);

// The distance |AB| in full extended precision, for FormatResult.
Extended Distance(const TPointPair& pair);

// What a screen reader says of the three result texts: each after the caption
// of the label whose buddy it is in the form, "A (0.59 , 0.348), B (1.41 ,
// -0.348), shortest distance 1.076".
std::string SpokenResults(const std::string& aText, const std::string& bText,
                          const std::string& abText);
