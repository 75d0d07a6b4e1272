#pragma once

// The compass search, written once for any intermediate precision so that the
// host's own (Extended) and binary64 can both be built and compared, with a
// hook that sees each pass. FindClosestPair is the instance the program uses.

#include "ClosestPair.h"

#include <array>
#include <cfloat>
#include <cstddef>

namespace pattern_search {

// The arithmetic this search assumes, stated once: values are stored as
// binary32, every operation is carried out in Ext, and each result is rounded
// once, where Binary32 stores it. Where the compiler evaluates float in float
// (FLT_EVAL_METHOD 0: x86-64, ARM64, 32-bit x86 with SSE maths) a cast rounds.
// On 32-bit x86 with the x87 unit it need not: GCC's C++ front end before GCC 13
// and clang keep a "float" in an 80-bit register across static_cast<float> at
// -O2 and above, so a later comparison sees a value that was never binary32.
// There the value goes through a volatile object, which the compiler must
// really write and read back, and binary32 memory holds only binary32 values.
// Where a cast suffices the round trip is skipped: it would double the search's time.
template <typename Ext> float Binary32(Ext value)
{
    if constexpr (FLT_EVAL_METHOD == 0) {
        return static_cast<float>(value);
    } else {
        volatile float stored = static_cast<float>(value);
        return stored;
    }
}

// The squared difference of the abscissae is never stored, so it enters the
// sum unrounded.
template <typename Ext> TPointPair Evaluate(float ax, float bx)
{
    const Ext shift = 2.0f;
    const Ext a = ax;
    const Ext b = bx;
    TPointPair pair;
    pair.Ax = ax;
    pair.Ay = Binary32(a * a);
    pair.Bx = bx;
    pair.By = Binary32(-((b - shift) * (b - shift)));
    const Ext abscissaGapSqr = (a - b) * (a - b);
    const Ext ordinateGap = Ext{pair.Ay} - Ext{pair.By};
    pair.ABsqr = Binary32(ordinateGap * ordinateGap + abscissaGapSqr);
    return pair;
}

// Entry 0 is the current pair; entries 1 to 8 are its neighbours, entry c
// offset in Ax by c mod 3 and in Bx by c div 3 (0: none, 1: -step, 2: +step).
using Table = std::array<TPointPair, 9>;

template <typename Ext> float Offset(float value, std::size_t direction, float step)
{
    switch (direction) {
    case 1:
        return Binary32(Ext{value} - Ext{step});
    case 2:
        return Binary32(Ext{value} + Ext{step});
    default:
        return value;
    }
}

template <typename Ext> void BuildNeighbours(Table& table, float step)
{
    const float ax = table[0].Ax;
    const float bx = table[0].Bx;
    for (std::size_t c = 1; c < table.size(); ++c)
        table[c] = Evaluate<Ext>(Offset<Ext>(ax, c % 3, step), Offset<Ext>(bx, c / 3, step));
}

// The neighbour to move to, or 0 for none. Only a strictly smaller binary32
// ABsqr wins: once binary32 can no longer resolve a gain, no neighbour is better
// and the step shrinks, which is what ends the search. Among equal neighbours
// the lowest number wins.
inline int ChooseNeighbour(const Table& table)
{
    float best = table[0].ABsqr;
    int chosen = 0;
    for (std::size_t c = 1; c < table.size(); ++c) {
        if (table[c].ABsqr < best) {
            best = table[c].ABsqr;
            chosen = static_cast<int>(c);
        }
    }
    return chosen;
}

template <typename Ext> constexpr Ext kStopStep = 1e-6;
template <> inline constexpr long double kStopStep<long double> = 1e-6L;

struct NoTrace {
    void operator()(int /*chosen*/, float /*step*/) const noexcept {}
};

// Compass search with step halving: each pass moves to the best of the eight
// neighbours, or halves the step when none is better, and the search stops once
// the step is below kStopStep. onPass(chosen, step) sees every pass's outcome.
template <typename Ext, typename OnPass = NoTrace> TPointPair Search(OnPass&& onPass = {})
{
    const Ext halver = 2.0f;
    float step = 0.1f;
    Table table;
    table[0] = Evaluate<Ext>(1.0f, 1.0f);
    do {
        BuildNeighbours<Ext>(table, step);
        const int chosen = ChooseNeighbour(table);
        if (chosen != 0)
            table[0] = table[static_cast<std::size_t>(chosen)];
        else
            step = Binary32(Ext{step} / halver);
        onPass(chosen, step);
    } while (kStopStep<Ext> <= Ext{step});
    return table[0];
}

} // namespace pattern_search
