#pragma once

// The closest pair of points between the curves y = x^2 and y = -(x - 2)^2,
// found by a derivative-free compass search from a fixed start.

#include <limits>
#include <type_traits>

// The precision of every intermediate result: the x87 80-bit format where the
// host has it, binary64 elsewhere. For this search both give the same stored
// binary32 values pass for pass.
using Extended =
    std::conditional_t<std::numeric_limits<long double>::digits == 64, long double, double>;

// A = (Ax, Ay) on y = x^2 and B = (Bx, By) on y = -(x - 2)^2, with ABsqr the
// squared distance |AB|^2. Ay, By and ABsqr always derive from Ax and Bx.
struct TPointPair {
    float Ax;
    float Ay;
    float Bx;
    float By;
    float ABsqr;
};

// Completes the pair whose abscissae are ax and bx.
TPointPair EvaluatePair(float ax, float bx);

// Runs the whole search and returns the closest pair it reaches; every call
// returns the same bits.
TPointPair FindClosestPair();
