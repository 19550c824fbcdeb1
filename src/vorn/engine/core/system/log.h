#pragma once

#include <exception>
#include <functional>
#include <string_view>

#include "vorn/engine/core/fwd.h"

/// The engine log. Safe from any thread, with or without a world.
namespace Vorn::Engine::Log {

enum class Level { Information, Warning, Error, Exception };

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);

/// Reports a failure by its message.
void Exception(const std::exception& failure);

/// In a catch block, reports whatever was caught.
void CurrentException();

/// Runs `work` and logs what it throws. Tells whether it ran to its end.
template <class Work>
bool Guard(Work&& work) {
    try {
        work();
        return true;
    } catch (...) {
        CurrentException();
        return false;
    }
}

/// Takes every entry, one at a time, on the thread that wrote it. It must not write to the log itself.
using Sink = std::function<void(Level, std::string_view)>;

/// Replaces the sink and returns the one before, which at first is `WriteToConsole`.
Sink SetSink(Sink sink);

/// Writes to standard error with the time and the level. Entries often quote peers, so a very long one is cut and
/// control characters are disarmed.
void WriteToConsole(Level level, std::string_view text);

}  // namespace Vorn::Engine::Log
