#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "vorn/engine/core/fwd.h"

/// The engine log. Safe from any thread, with or without a world.
namespace Vorn::Engine::Log {

enum class Level { Information, Warning, Error, Exception };

/// Writes an entry at any level.
void Write(Level level, std::string_view text);

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);

/// Reports a failure by its message.
void Exception(const std::exception& failure);

/// In a catch block, reports whatever was caught.
void CurrentException();

/// In a catch block, the text that `CurrentException` would report.
std::string DescribeCurrentException();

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

/// Writes to standard error with the time and the level, on a thread of its own, so that it never waits for whoever
/// reads the output. At most `MostQueuedLogBytes` wait to be written: beyond them entries are dropped, and then their
/// count is written. Entries often quote peers, so a very long one is cut, and control characters, the marks that
/// change the direction of text and the characters of no width are replaced.
void WriteToConsole(Level level, std::string_view text);

inline constexpr std::size_t MostQueuedLogBytes = 1 << 20;

/// Starts the thread that writes the console now, rather than at the first entry: a program calls it at its start,
/// while it can make threads. Without one, entries are written by the thread that makes them.
void OpenConsole();

/// Waits until what `WriteToConsole` has taken is written, for at most `limit`. Tells whether it was. The end of the
/// program waits so, for up to two seconds.
bool Flush(std::chrono::nanoseconds limit = std::chrono::seconds(2));

}  // namespace Vorn::Engine::Log
