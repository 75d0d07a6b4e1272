#pragma once

// The texts that show a closest pair: numbers by the pattern "##0.0##" and
// coordinates as "(x , y)". They use the process-wide DecimalSeparator().

#include "ClosestPair.h"

#include <string>

std::string FormatResult(Extended value);
std::string CoordText(Extended x, Extended y);

// The distance |AB| in full extended precision, for FormatResult.
Extended Distance(const TPointPair& pair);
