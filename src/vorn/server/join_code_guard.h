#pragma once

#include <chrono>
#include <list>
#include <string>
#include <unordered_map>

namespace Vorn::Server {

/// Limits the join codes that each source address may get wrong, so that nobody finds rooms by guessing their codes: a
/// person who mistypes one a few times never waits, and the whole space of codes takes an address centuries. A source
/// is named as the server counts it (`SourceKey`), so an IPv6 one by its /64 prefix. One thread only.
class JoinCodeGuard {
public:
    using Clock = std::chrono::steady_clock;

    /// Wrong codes that an address may try in a row.
    static constexpr int FreeFailures = 10;

    /// After them, each further try waits this long after the one before.
    static constexpr std::chrono::seconds Regain{6};

    /// Addresses that are remembered at once. To remember one more, the one whose last wrong code is the oldest is
    /// forgotten, and so has its allowance back: a source is never refused for what others did.
    static constexpr std::size_t MostSources = 10'000;

    /// Whether `source` may look up a join code at `now`: right or wrong, none may while its wrong ones are used up.
    bool MayLookUp(const std::string& source, Clock::time_point now) const;

    /// Counts a wrong code from `source`. Tells whether that used up its allowance for the first time since it last
    /// had all of it, the moment to log. The first time that the table is full, and then at each power of two of the
    /// sources forgotten, it logs their count.
    bool Failed(const std::string& source, Clock::time_point now);

    std::size_t Count() const { return sources.size(); }

private:
    struct Allowance {
        Clock::time_point whole;  ///< When all of it is back.
        bool reported = false;
        std::list<std::string>::iterator place;  ///< In `byLastFailure`.
    };

    static bool IsUsedUp(const Allowance& allowance, Clock::time_point now);
    Allowance& Remember(std::string key);

    std::unordered_map<std::string, Allowance> sources;
    std::list<std::string> byLastFailure;  ///< The oldest first.
    std::uint64_t forgotten = 0;           ///< For want of room.
};

}  // namespace Vorn::Server
