#include "allocation_meter.h"

#include <cstdlib>
#include <new>

namespace {

thread_local std::uint64_t allocations = 0;

}  // namespace

// A sanitizer has operators of its own, which these would get in the way of.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size)) return memory;
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t /*size*/) noexcept {
    operator delete(memory);
}
#endif

namespace Vorn::Bench {

AllocationMeter::AllocationMeter(benchmark::State& state) : state(state), before(allocations) {}

AllocationMeter::~AllocationMeter() {
    const auto count = static_cast<double>(allocations - before);
    state.counters["allocations"] = {count, benchmark::Counter::kAvgIterations};
}

}  // namespace Vorn::Bench
