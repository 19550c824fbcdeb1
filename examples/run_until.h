#pragma once

#include <thread>

#include <vorn/engine/core/core.h>

/// Steps the world until `done` holds. A program with a window leaves the stepping to `Host`.
inline void RunUntil(const std::function<bool()>& done) {
    while (!done()) {
        Vorn::World::Current().Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
