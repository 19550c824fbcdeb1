#pragma once

#include <chrono>
#include <cstdint>

#include <unistd.h>

namespace Vorn::Testing {

/// What a process holds and has used, as the kernel reports it.
struct ProcessUsage {
    static ProcessUsage Of(pid_t process = getpid());

    int threads = 0;
    int descriptors = 0;
    std::int64_t residentBytes = 0;
    std::int64_t mappedBytes = 0;  ///< Its address space.
    std::chrono::nanoseconds processorTime{};
};

}  // namespace Vorn::Testing
