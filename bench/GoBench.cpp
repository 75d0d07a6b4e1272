// The GO computation, piece by piece: the search on each arithmetic path and
// the formatting of one number.

#include "AllocationCounter.h"
#include "PatternSearch.h"
#include "ResultText.h"

#include <benchmark/benchmark.h>

namespace {

template <typename Ext> void BM_FindClosestPair(benchmark::State& state)
{
    const long before = AllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(pattern_search::Search<Ext>());
    ReportAllocations(state, before);
}
BENCHMARK(BM_FindClosestPair<long double>)->Name("FindClosestPair/x87-extended");
BENCHMARK(BM_FindClosestPair<double>)->Name("FindClosestPair/binary64");

void BM_FormatResult(benchmark::State& state)
{
    const Extended distance = Distance(FindClosestPair());
    const long before = AllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatResult(distance));
    ReportAllocations(state, before);
}
BENCHMARK(BM_FormatResult);

} // namespace
