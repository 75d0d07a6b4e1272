#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};

} // namespace

long AllocationCount()
{
    return allocations.load(std::memory_order_relaxed);
}

void ReportAllocations(benchmark::State& state, long countBefore)
{
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - countBefore), benchmark::Counter::kAvgIterations);
}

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
