// The GO computation, piece by piece: the search on each arithmetic path and
// the formatting of one number.

#include "PatternSearch.h"
#include "ResultText.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Counts heap allocations so each benchmark can report them per iteration.
std::atomic<long> allocations{0};

} // namespace

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

// GCC sees malloc in operator new and free here and takes them for a mismatch;
// they are the replacement pair, so the warning does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

#pragma GCC diagnostic pop

namespace {

void ReportAllocations(benchmark::State& state, long before)
{
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}

template <typename Ext> void BM_FindClosestPair(benchmark::State& state)
{
    const long before = allocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(pattern_search::Search<Ext>());
    ReportAllocations(state, before);
}
BENCHMARK(BM_FindClosestPair<long double>)->Name("FindClosestPair/x87-extended");
BENCHMARK(BM_FindClosestPair<double>)->Name("FindClosestPair/binary64");

void BM_FormatResult(benchmark::State& state)
{
    const Extended distance = Distance(FindClosestPair());
    const long before = allocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatResult(distance));
    ReportAllocations(state, before);
}
BENCHMARK(BM_FormatResult);

} // namespace
