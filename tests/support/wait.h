#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace Vorn::Testing {

/// How long a test waits for a real socket, device or program. Only a failing test ever waits it out.
inline constexpr std::chrono::seconds Patience{30};

/// Polls `done` until it holds, and tells whether it did in time.
[[nodiscard]] inline bool WaitUntil(const std::function<bool()>& done, std::chrono::nanoseconds limit = Patience) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace Vorn::Testing
