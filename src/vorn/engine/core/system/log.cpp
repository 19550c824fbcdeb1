#include "vorn/engine/core/system/log.h"

#include <mutex>
#include <utility>

#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include "vorn/engine/core/data/text.h"

namespace Vorn::Engine::Log {
namespace {

constexpr std::size_t LongestConsoleEntry = 2000;

struct State {
    State() { console.set_pattern("%T %^%-7l%$ %v"); }

    std::mutex mutex;
    Sink sink = WriteToConsole;
    spdlog::logger console{"vorn", std::make_shared<spdlog::sinks::stderr_color_sink_mt>()};
};

State& GetState() {
    static State& state = *new State;  // Never destroyed: other threads and destructors log to the very end.
    return state;
}

void Write(Level level, std::string_view text) {
    State& state = GetState();
    const std::scoped_lock lock(state.mutex);
    if (state.sink) state.sink(level, text);
}

std::string Printable(std::string_view text) {
    std::string result;
    while (!text.empty() && result.size() < LongestConsoleEntry) {
        const char32_t character = TakeCodePoint(text);
        const bool control = character < 0x20 || (character >= 0x7F && character < 0xA0);
        if (character == '\n') {
            result += "\n    ";  // Indented, so that it cannot pass for an entry of its own.
        } else {
            AppendCodePoint(result, control ? ReplacementCharacter : character);
        }
    }
    return text.empty() ? result : result + "...";
}

}  // namespace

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
    try {
        throw;
    } catch (const std::exception& failure) {
        Exception(failure);
    } catch (...) {
        Write(Level::Exception, "Something was thrown that is not an exception.");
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
    GetState().console.log(consoleLevel, spdlog::string_view_t(Printable(text)));
}

}  // namespace Vorn::Engine::Log
