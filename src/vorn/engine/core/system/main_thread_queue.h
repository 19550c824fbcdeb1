#pragma once

#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "vorn/engine/core/system/log.h"

namespace Vorn::Engine {

/// Work handed to the main thread by any other. Threads post actions; the main thread runs them, in the order they were
/// posted, whenever their owner chooses, usually once a frame:
///
///     const auto queue = std::make_shared<MainThreadQueue<>>();
///     stack.OnReport([queue](Report report) { queue->Post([report] { Show(report); }); });  // on the stack's thread
///     queue->RunAll();                                                                      // in a frame
///
/// An action that throws is logged, and those behind it still run. The runner hands each action `Args`: an owner that
/// other threads must not reach, since it may be gone by the time they post, thus meets its actions only as they run.
/// Threads that may outlive the owner should share the queue's ownership.
template <class... Args>
class MainThreadQueue {
public:
    using Action = std::function<void(Args...)>;

    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    /// From any thread. Once the queue is closed, the action is let go at once.
    void Post(Action action) {
        const std::scoped_lock lock(mutex);
        if (!closed) actions.push_back(std::move(action));
    }

    /// As `Post`. The future is ready once the action has run, or has been let go unrun.
    std::future<void> Request(Action action) {
        auto done = std::make_shared<Completion>();
        std::future<void> future = done->promise.get_future();
        Post([action = std::move(action), done = std::move(done)](Args... args) { action(args...); });
        return future;
    }

    /// Runs the oldest action, if there is one, and tells whether there was.
    bool RunOne(Args... args) {
        std::optional<Action> action = TakeOne();
        if (!action) return false;
        Log::Guard([&] { (*action)(args...); });
        return true;
    }

    /// Runs the actions posted before this call. Those that they post wait for the next call.
    void RunAll(Args... args) {
        for (Action& action : TakeAll()) {
            Log::Guard([&] { action(args...); });
            action = nullptr;  // What it holds goes now, not after the rest have run.
        }
    }

    /// Lets go of what is queued, and from now on of whatever is posted.
    void Close() {
        {
            const std::scoped_lock lock(mutex);
            closed = true;
        }
        TakeAll();
    }

private:
    /// Fulfils the promise as the action that holds it goes, whether it has run or not.
    struct Completion {
        std::promise<void> promise;
        ~Completion() { promise.set_value(); }
    };

    // What is taken is run or let go outside the lock, so that an action, or what it holds as it goes, may post.
    std::optional<Action> TakeOne() {
        const std::scoped_lock lock(mutex);
        if (actions.empty()) return std::nullopt;
        Action action = std::move(actions.front());
        actions.pop_front();
        return action;
    }

    std::deque<Action> TakeAll() {
        const std::scoped_lock lock(mutex);
        return std::exchange(actions, {});
    }

    std::mutex mutex;
    std::deque<Action> actions;
    bool closed = false;
};

}  // namespace Vorn::Engine
