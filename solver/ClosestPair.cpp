/*
 * Builds the search templates for Extended, so callers need only ClosestPair.h.
 */
#include "ClosestPair.h"

#include "PatternSearch.h"

TPointPair EvaluatePair(float ax, float bx)
{
    return pattern_search::Evaluate<Extended>(ax, bx);
}

TPointPair FindClosestPair()
{
    return pattern_search::Search<Extended>();
}
