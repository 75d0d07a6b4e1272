// The GO computation, piece by piece: the search on each arithmetic path and
// the formatting of one number.

#include "PatternSearch.h"
#include "ResultText.h"

#include <benchmark/benchmark.h>

namespace {

template <typename Ext> void BM_FindClosestPair(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(pattern_search::Search<Ext>());
}
BENCHMARK(BM_FindClosestPair<long double>)->Name("FindClosestPair/x87-extended");
BENCHMARK(BM_FindClosestPair<double>)->Name("FindClosestPair/binary64");

void BM_FormatResult(benchmark::State& state)
{
    const Extended distance = Distance(FindClosestPair());
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatResult(distance));
}
BENCHMARK(BM_FormatResult);

} // namespace
