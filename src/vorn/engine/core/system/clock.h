#pragma once

#include <chrono>
#include <cstdint>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Engine {

/// Wall-clock time in the local time zone is counted in these, from 0001-01-01 00:00.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

/// The tick count of 1970-01-01 00:00.
inline constexpr Ticks UnixEpochTicks = std::chrono::days(719'162);

/// Where a world's time comes from. Safe from any thread.
class Clock {
public:
    virtual ~Clock() = default;

    /// Never goes back.
    virtual std::chrono::nanoseconds SinceStartup() const = 0;
    virtual Ticks LocalTime() const = 0;
};

/// The system's clocks, with start-up at its construction.
class SystemClock final : public Clock {
public:
    std::chrono::nanoseconds SinceStartup() const override;
    Ticks LocalTime() const override;

private:
    std::chrono::steady_clock::time_point startup = std::chrono::steady_clock::now();
};

}  // namespace Vorn::Engine
