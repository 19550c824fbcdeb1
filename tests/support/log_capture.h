#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "vorn/engine/core/system/log.h"

namespace Vorn::Testing {

/// Collects the engine log while it exists. The engine logs failures rather than throwing them, so an error that the
/// test has not taken by the end fails the test.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();

    /// Removes and returns the entries at error and exception level.
    std::vector<std::string> TakeErrors();
    std::vector<std::string> Take(Log::Level level);

    /// How many of the entries not yet taken contain `text`.
    int Count(std::string_view text) const;
    bool HasErrors() const;

private:
    struct Entry {
        Log::Level level;
        std::string text;
    };

    std::vector<std::string> TakeBetween(Log::Level lowest, Log::Level highest);

    mutable std::mutex mutex;
    std::vector<Entry> entries;
    Log::Sink previous;
};

}  // namespace Vorn::Testing
