#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Engine {

/// Names a running routine, for stopping it.
enum class RoutineId : std::uint64_t { None };

/// `co_await NextFrame();` pauses a routine until the next frame's `OnFrame` callbacks have run.
struct NextFrame : std::suspend_always {};

/// Work that spans frames, written as a coroutine and run by `Component::StartRoutine`.
///
/// `co_await` of another routine runs that one to its end first, and passes on what it throws.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }

        Routine* awaited = nullptr;
        std::exception_ptr failure;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}
    ~Routine();

    /// Runs up to the next pause, and tells whether the routine has ended.
    bool Resume();

    /// Throws what ended the routine, if anything did.
    void RethrowFailure() const;

    bool await_ready() { return Resume(); }
    void await_suspend(Handle awaiting) { awaiting.promise().awaited = this; }
    void await_resume() const { RethrowFailure(); }

private:
    explicit Routine(Handle handle) : handle(handle) {}

    Handle handle;
};

}  // namespace Vorn::Engine
