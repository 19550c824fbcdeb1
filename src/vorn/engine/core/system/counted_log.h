#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "vorn/engine/core/system/log.h"

namespace Vorn::Engine {

/// One road from senders to the log, such as the requests that a peer refuses, on which each sender's lines are written
/// the first few times and then only counted, so that whatever a sender does, it costs the log a few lines.
///
/// Of each sender the first `WrittenEach` lines are written as they are; after them a line is written only at each
/// power of two, with its count, and the rest are counted. What was counted and not written is said when the sender has
/// gone
/// (`SayNow`), and once it has been quiet on the road for `QuietSeconds`: then it is forgotten, and starts afresh.
/// At most `MostSenders` are told apart: a sender beyond them, as a forger with many names would be, shares one count
/// with all others beyond them, until those told apart go quiet and are said and forgotten. One who has gone keeps its
/// place until then, so that coming and going under new names is bounded too.
///
/// The time is the caller's, in seconds, and only needs to go forward. Main thread only, or one thread at a time.
class CountedLog {
public:
    static constexpr std::uint64_t WrittenEach = 8;
    static constexpr std::size_t MostSenders = 8;
    static constexpr double QuietSeconds = 5;

    /// `road` names the kind of line in the counts, as in "voice connection requests".
    explicit CountedLog(std::string road) : road(std::move(road)) {}
    CountedLog(const CountedLog&) = delete;
    CountedLog& operator=(const CountedLog&) = delete;

    /// Says what is still counted.
    ~CountedLog() { SayAll(); }

    /// Counts a line of `sender`'s at `now`, and writes it if it is due. `text` is made only then, so a sender that is
    /// only counted costs no formatting. Tells whether it was written.
    template <class MakeText>
    requires std::is_invocable_r_v<std::string, MakeText>
    bool Write(Log::Level level, std::string_view sender, double now, MakeText&& text) {
        const std::optional<std::uint64_t> due = Count(level, sender, now);
        if (due) WriteCounted(level, sender, *due, text());
        return due.has_value();
    }

    bool Write(Log::Level level, std::string_view sender, double now, std::string_view text) {
        return Write(level, sender, now, [text] { return std::string(text); });
    }

    /// Says the counts of the senders that have been quiet for `QuietSeconds` at `now`, and forgets them. Cheap when
    /// nothing is counted: call it every frame.
    void SayQuiet(double now);

    /// Says what is counted and not written of `sender`, who has gone.
    void SayNow(std::string_view sender);

    /// Says every count, and forgets every sender.
    void SayAll();

    /// How many senders are told apart now.
    std::size_t Senders() const { return senders.size(); }

private:
    struct Tally {
        std::uint64_t count = 0;      ///< Since the sender was last forgotten.
        std::uint64_t unwritten = 0;  ///< Since a line was last written or said.
        double last = 0;              ///< When the last line came.
        Log::Level level = Log::Level::Information;
    };

    /// Counts a line, and gives its number if it is to be written.
    std::optional<std::uint64_t> Count(Log::Level level, std::string_view sender, double now);
    void WriteCounted(Log::Level level, std::string_view sender, std::uint64_t number, const std::string& text) const;
    void Say(std::optional<std::string_view> sender, const Tally& tally) const;
    /// Names the sender in a count, or those beyond the ones told apart when there is none.
    static std::string Label(std::optional<std::string_view> sender);

    std::string road;
    std::map<std::string, Tally, std::less<>> senders;
    Tally others;  ///< Of the senders beyond `MostSenders`.
};

}  // namespace Vorn::Engine
