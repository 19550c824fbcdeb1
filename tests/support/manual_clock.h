#pragma once

#include <atomic>

#include "vorn/engine/core/system/clock.h"

namespace Vorn::Testing {

/// A clock that moves only when told to. Its local time starts at 2024-05-06 07:08:09.
class ManualClock final : public Clock {
public:
    void Advance(std::chrono::nanoseconds time) { nanoseconds += time.count(); }

    std::chrono::nanoseconds SinceStartup() const override { return std::chrono::nanoseconds(nanoseconds.load()); }

    Ticks LocalTime() const override {
        return UnixEpochTicks + std::chrono::seconds(1'714'979'289) + duration_cast<Ticks>(SinceStartup());
    }

private:
    std::atomic<std::int64_t> nanoseconds = 0;
};

}  // namespace Vorn::Testing
