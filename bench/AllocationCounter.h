#pragma once

// Counts heap allocations in a benchmark program (operator new is replaced in
// AllocationCounter.cpp) and reports them per iteration.

namespace benchmark {
class State;
}

long AllocationCount();
void ReportAllocations(benchmark::State& state, long countBefore);
