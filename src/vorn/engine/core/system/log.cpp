#include "vorn/engine/core/system/log.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include <fmt/format.h>
#include <spdlog/details/log_msg.h>
#include <spdlog/pattern_formatter.h>
#include <unistd.h>

#include "vorn/engine/core/data/text.h"

namespace Vorn::Engine::Log {
namespace {

constexpr std::size_t LongestConsoleEntry = 2000;

/// What an entry costs in the queue beyond its text.
constexpr std::size_t EntryOverhead = 64;

/// How long the end of the program waits for the console to take what is queued.
constexpr auto LongestFinalFlush = std::chrono::seconds(2);

struct Entry {
    spdlog::level::level_enum level;
    spdlog::log_clock::time_point time;
    std::string text;
};

/// Standard error, written through its descriptor: the C library's stream would hold its lock through a write that a
/// reader blocks, and the end of the program waits for that lock.
class ErrorOutput {
public:
    void Write(const Entry& entry) {
        const std::scoped_lock lock(mutex);
        const spdlog::details::log_msg message(entry.time, {}, "vorn", entry.level, entry.text);
        spdlog::memory_buf_t line;
        formatter.format(message, line);
        const std::string_view text(line.data(), line.size());
        if (!colored || message.color_range_end <= message.color_range_start) return WriteAll(text);
        WriteAll(text.substr(0, message.color_range_start));
        WriteAll(ColorOf(entry.level));
        WriteAll(text.substr(message.color_range_start, message.color_range_end - message.color_range_start));
        WriteAll("\033[m");
        WriteAll(text.substr(message.color_range_end));
    }

private:
    static std::string_view ColorOf(spdlog::level::level_enum level) {
        return level == spdlog::level::info ? "\033[32m" : level == spdlog::level::warn ? "\033[33;1m" : "\033[31;1m";
    }

    static void WriteAll(std::string_view text) {
        while (!text.empty()) {
            const ssize_t count = ::write(STDERR_FILENO, text.data(), text.size());
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) return;  // Nobody reads it any more.
            text.remove_prefix(static_cast<std::size_t>(count));
        }
    }

    std::mutex mutex;
    spdlog::pattern_formatter formatter{"%T %^%-7l%$ %v"};
    const bool colored = isatty(STDERR_FILENO) == 1;
};

/// The entries on their way to standard error, which a slow reader (a terminal, a pipe, a paused ssh session) can
/// block. Its own thread writes them, so that no other thread ever waits for the reader; when it is full, new entries
/// are dropped and counted, and the count is written as soon as there is space.
class ConsoleQueue {
public:
    void Push(spdlog::level::level_enum level, std::string text) {
        std::unique_lock lock(mutex);
        if (queuedBytes + text.size() + EntryOverhead > MostQueuedLogBytes) {
            ++dropped;
            return;
        }
        if (!Start()) {
            lock.unlock();
            return output.Write({level, spdlog::log_clock::now(), std::move(text)});
        }
        queuedBytes += text.size() + EntryOverhead;
        entries.push_back({level, spdlog::log_clock::now(), std::move(text)});
        arrived.notify_one();
    }

    void Open() {
        const std::scoped_lock lock(mutex);
        Start();
    }

    bool Flush(std::chrono::nanoseconds limit) {
        std::unique_lock lock(mutex);
        return written.wait_for(lock, limit, [this] { return entries.empty() && dropped == 0 && !writing; });
    }

private:
    /// Tells whether the writer runs. Where no thread can be made, the entries are written at once.
    bool Start() {
        if (started) return true;
        try {
            std::thread(&ConsoleQueue::Write, this).detach();  // It lives as long as the process, like the queue.
        } catch (const std::system_error&) {
            return false;
        }
        started = true;
        std::atexit([] { Log::Flush(LongestFinalFlush); });
        return true;
    }

    [[noreturn]] void Write() {
        std::deque<Entry> taken;
        for (;;) {
            std::uint64_t lost = 0;
            {
                std::unique_lock lock(mutex);
                writing = false;
                written.notify_all();
                arrived.wait(lock, [this] { return !entries.empty() || dropped > 0; });
                std::swap(taken, entries);
                lost = std::exchange(dropped, 0);
                queuedBytes = 0;
                writing = true;
            }
            for (const Entry& entry : taken) output.Write(entry);
            taken.clear();
            if (lost > 0) {
                output.Write(
                    {spdlog::level::warn, spdlog::log_clock::now(),
                     fmt::format("{} log entries were dropped, since the log's output did not keep up with them.",
                                 lost)});
            }
        }
    }

    std::mutex mutex;
    std::condition_variable arrived;
    std::condition_variable written;
    std::deque<Entry> entries;
    std::size_t queuedBytes = 0;
    std::uint64_t dropped = 0;
    bool writing = false;
    bool started = false;
    ErrorOutput output;
};

struct State {
    std::mutex mutex;
    Sink sink = WriteToConsole;
    ConsoleQueue console;
};

State& GetState() {
    static State& state = *new State;  // Never destroyed: other threads and destructors log to the very end.
    return state;
}

/// What a log entry must not show as it is: the controls (Unicode's categories Cc and Cf: among them the marks that
/// change the direction of text, the characters of no width and the tag characters), the separators of lines and of
/// paragraphs (Zl, Zp), which many viewers take for the end of an entry, and the Hangul fillers, which show nothing.
/// Either lets a quoted name make an entry read otherwise than it was written.
constexpr std::array<std::pair<char32_t, char32_t>, 26> Hidden{{
    {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},
    {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x115F, 0x1160},
    {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
    {0x3164, 0x3164},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
}};

bool IsHidden(char32_t character) {
    return std::ranges::any_of(
        Hidden, [character](const auto& range) { return character >= range.first && character <= range.second; });
}

std::string Printable(std::string_view text) {
    std::string result;
    while (!text.empty() && result.size() < LongestConsoleEntry) {
        const char32_t character = TakeCodePoint(text);
        if (character == '\n') {
            result += "\n    ";  // Indented, so that it cannot pass for an entry of its own.
        } else {
            AppendCodePoint(result, IsHidden(character) ? ReplacementCharacter : character);
        }
    }
    return text.empty() ? result : result + "...";
}

}  // namespace

void Write(Level level, std::string_view text) {
    State& state = GetState();
    const std::scoped_lock lock(state.mutex);
    if (state.sink) state.sink(level, text);
}

void Info(std::string_view text) {
    Write(Level::Information, text);
}

void Warning(std::string_view text) {
    Write(Level::Warning, text);
}

void Error(std::string_view text) {
    Write(Level::Error, text);
}

void Exception(const std::exception& failure) {
    Write(Level::Exception, failure.what());
}

void CurrentException() {
    Write(Level::Exception, DescribeCurrentException());
}

std::string DescribeCurrentException() {
    try {
        throw;
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "Something was thrown that is not an exception.";
    }
}

Sink SetSink(Sink sink) {
    State& state = GetState();
    const std::scoped_lock lock(state.mutex);
    return std::exchange(state.sink, std::move(sink));
}

void WriteToConsole(Level level, std::string_view text) {
    const auto consoleLevel = level == Level::Information ? spdlog::level::info
                              : level == Level::Warning   ? spdlog::level::warn
                                                          : spdlog::level::err;
    GetState().console.Push(consoleLevel, Printable(text));
}

void OpenConsole() {
    GetState().console.Open();
}

bool Flush(std::chrono::nanoseconds limit) {
    return GetState().console.Flush(limit);
}

}  // namespace Vorn::Engine::Log
