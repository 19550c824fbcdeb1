/*
 * Decides for each line whether it is written or only counted, and later reports what was only
 * counted. `Count` keeps the tallies and `WriteCounted` writes a line that is due. `SayQuiet` and
 * `SayAll` report tallies and forget them, while `SayNow` reports one and keeps it.
 */
#include "vorn/engine/core/system/counted_log.h"

#include <algorithm>
#include <bit>
#include <utility>

#include <fmt/core.h>

namespace Vorn::Engine {
std::optional<std::uint64_t> CountedLog::Count(Log::Level level, std::string_view sender, double now) {
    auto known = senders.find(sender);
    // When the map is full, a new sender gets no entry and `known` stays at the end, which selects
    // `others` below.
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
    if (number <= WrittenEach) return Log::Write(level, text);
    Log::Write(level, fmt::format("{} ({} of {} from {} so far; the others are counted, not written.)", text, number,
                                  road, Label(senders.contains(sender) ? std::optional(sender) : std::nullopt)));
}

void CountedLog::SayQuiet(double now) {
    if (senders.empty() && others.count == 0) return;
    for (auto tally = senders.begin(); tally != senders.end();) {
        if (now - tally->second.last < QuietSeconds) {
            ++tally;
            continue;
        }
        Say(tally->first, tally->second);
        tally = senders.erase(tally);
    }
    if (others.count > 0 && now - others.last >= QuietSeconds) Say(std::nullopt, std::exchange(others, {}));
}

void CountedLog::SayNow(std::string_view sender) {
    if (const auto known = senders.find(sender); known != senders.end()) {
        Say(sender, known->second);
        // Only this is reset: `count` goes on, so a sender that returns before it is forgotten
        // does not get its first lines written again.
        known->second.unwritten = 0;
    }
}

void CountedLog::SayAll() {
    for (const auto& [sender, tally] : std::exchange(senders, {})) Say(sender, tally);
    Say(std::nullopt, std::exchange(others, {}));
}

void CountedLog::Say(std::optional<std::string_view> sender, const Tally& tally) const {
    if (tally.unwritten == 0) return;
    // A count of failures is not one itself.
    Log::Write(std::min(tally.level, Log::Level::Warning),
               fmt::format("{} more of {} from {} were counted and not written, {} in all.", tally.unwritten, road,
                           Label(sender), tally.count));
}

std::string CountedLog::Label(std::optional<std::string_view> sender) {
    if (!sender) return fmt::format("senders beyond the {} told apart", MostSenders);
    // A longer name is cut after 64 characters, so that a sender cannot stretch the entry.
    return fmt::format("\"{:.64}\"", *sender);
}

}  // namespace Vorn::Engine
