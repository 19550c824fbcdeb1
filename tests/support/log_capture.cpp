/*
 * Diverts the engine log into a list for as long as the object lives, and hands entries back by
 * level. The sink, the queries and the takes all lock one mutex, so logging from other threads is
 * allowed. Taking removes entries, and whatever errors remain at destruction become test failures.
 */
#include "support/log_capture.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace Vorn::Testing {

LogCapture::LogCapture() {
    previous = Log::SetSink([this](Log::Level level, std::string_view text) {
        const std::scoped_lock lock(mutex);
        entries.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // The earlier sink returns first, so nothing is appended while the leftovers are judged.
    Log::SetSink(previous);
    for (const auto& error : TakeErrors()) ADD_FAILURE() << "Unexpected error in the log: " << error;
    // TakeErrors has already removed the errors, so this prints just the lower levels, as context
    // for a failure.
    if (testing::Test::HasFailure()) {
        for (const auto& entry : entries) Log::WriteToConsole(entry.level, entry.text);
    }
}

std::vector<std::string> LogCapture::TakeErrors() {
    return TakeBetween(Log::Level::Error, Log::Level::Exception);
}

std::vector<std::string> LogCapture::Take(Log::Level level) {
    return TakeBetween(level, level);
}

int LogCapture::Count(std::string_view text) const {
    const std::scoped_lock lock(mutex);
    return static_cast<int>(
        std::ranges::count_if(entries, [&](const Entry& entry) { return entry.text.find(text) != std::string::npos; }));
}

bool LogCapture::HasErrors() const {
    const std::scoped_lock lock(mutex);
    return std::ranges::any_of(entries, [](const Entry& entry) { return entry.level >= Log::Level::Error; });
}

std::vector<std::string> LogCapture::TakeBetween(Log::Level lowest, Log::Level highest) {
    const std::scoped_lock lock(mutex);
    std::vector<std::string> taken;
    std::erase_if(entries, [&](const Entry& entry) {
        const bool wanted = entry.level >= lowest && entry.level <= highest;
        if (wanted) taken.push_back(entry.text);
        return wanted;
    });
    return taken;
}

}  // namespace Vorn::Testing
