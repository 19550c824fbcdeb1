#include "vorn/engine/core/system/clock.h"

#include <ctime>

namespace Vorn::Engine {
namespace {

std::chrono::seconds ZoneOffset(std::time_t now) {
    // Asking the C library takes a lock, so each thread asks once a second.
    thread_local std::time_t askedAt = -1;
    thread_local std::tm local{};
    if (askedAt != now) {
        askedAt = now;
        localtime_r(&now, &local);
    }
    return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace

std::chrono::nanoseconds SystemClock::SinceStartup() const {
    return std::chrono::steady_clock::now() - startup;
}

Ticks SystemClock::LocalTime() const {
    const auto now = std::chrono::system_clock::now();
    return UnixEpochTicks + std::chrono::duration_cast<Ticks>(now.time_since_epoch()) +
           ZoneOffset(std::chrono::system_clock::to_time_t(now));
}

}  // namespace Vorn::Engine
