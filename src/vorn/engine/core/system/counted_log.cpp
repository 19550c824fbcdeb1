#include "vorn/engine/core/system/counted_log.h"

#include <bit>
#include <utility>
#include <vector>

#include <fmt/core.h>

namespace Vorn::Engine {
namespace {

void WriteAt(Log::Level level, std::string_view text) {
    switch (level) {
        case Log::Level::Information:
            return Log::Info(text);
        case Log::Level::Warning:
            return Log::Warning(text);
        default:
            return Log::Error(text);
    }
}

}  // namespace

std::optional<std::uint64_t> CountedLog::Count(Log::Level level, std::string_view sender, double now) {
    auto known = senders.find(sender);
    if (known == senders.end() && senders.size() < MostSenders) known = senders.emplace(sender, Tally{}).first;
    Tally& tally = known == senders.end() ? others : known->second;
    const std::uint64_t number = ++tally.count;
    tally.last = now;
    tally.level = level;
    if (number <= WrittenEach || std::has_single_bit(number)) {
        tally.unwritten = 0;
        return number;
    }
    ++tally.unwritten;
    return std::nullopt;
}

void CountedLog::WriteCounted(Log::Level level, std::string_view sender, std::uint64_t number,
                              const std::string& text) const {
    if (number <= WrittenEach) return WriteAt(level, text);
    WriteAt(level, fmt::format("{} ({} of {} from {} so far; the others are counted, not written.)", text, number,
                               road, Label(senders.contains(sender) ? std::optional(sender) : std::nullopt)));
}

void CountedLog::SayQuiet(double now) {
    if (senders.empty() && others.count == 0) return;
    std::vector<std::string> quiet;
    for (const auto& [sender, tally] : senders) {
        if (now - tally.last >= QuietSeconds) quiet.push_back(sender);
    }
    for (const std::string& sender : quiet) Forget(sender);
    if (others.count > 0 && now - others.last >= QuietSeconds) Say(std::nullopt, std::exchange(others, {}));
}

void CountedLog::Forget(std::string_view sender) {
    if (const auto known = senders.find(sender); known != senders.end()) {
        Say(sender, known->second);
        senders.erase(known);
    }
}

void CountedLog::SayAll() {
    for (const auto& [sender, tally] : std::exchange(senders, {})) Say(sender, tally);
    Say(std::nullopt, std::exchange(others, {}));
}

void CountedLog::Say(std::optional<std::string_view> sender, const Tally& tally) const {
    if (tally.unwritten == 0) return;
    WriteAt(tally.level, fmt::format("{} more of {} from {} were counted and not written, {} in all.", tally.unwritten,
                                     road, Label(sender), tally.count));
}

std::string CountedLog::Label(std::optional<std::string_view> sender) {
    if (!sender) return fmt::format("senders beyond the {} told apart", MostSenders);
    return fmt::format("\"{:.64}\"", *sender);
}

}  // namespace Vorn::Engine
