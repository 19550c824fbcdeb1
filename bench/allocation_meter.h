#pragma once

#include <cstdint>

#include <benchmark/benchmark.h>

namespace Vorn::Bench {

/// Reports, as the counter "allocations", how often this thread called `new` in each iteration while it existed.
class AllocationMeter {
public:
    explicit AllocationMeter(benchmark::State& state);
    ~AllocationMeter();

private:
    benchmark::State& state;
    std::uint64_t before;
};

}  // namespace Vorn::Bench
