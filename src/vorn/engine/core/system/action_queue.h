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

/// Work handed to one thread by any other. Threads post actions; the thread that drains the queue runs them, in the
/// order they were posted, whenever its owner chooses: the main thread usually once a frame, a service's own thread
/// each time it wakes.
///
///     const auto queue = std::make_shared<ActionQueue<>>();
///     stack.OnReport([queue](Report report) { queue->Post([report] { Show(report); }); });  // on the stack's thread
///     queue->RunAll();                                                                      // in a frame
///
/// An action that throws is logged, and those behind it still run. The runner hands each action `Args`: an owner that
/// other threads must not reach, since it may be gone by the time they post, thus meets its actions only as they run.
/// Threads that may outlive the owner should share the queue's ownership.
///
/// A thread that sleeps until there is work gives the queue a way to wake it, which is called whenever an action comes
/// to an empty queue:
///
///     ActionQueue<> tasks{[&loop] { loop.Wake(); }};  // `loop` is the event loop that the thread sleeps in
template <class... Args>
class ActionQueue {
public:
    using Action = std::function<void(Args...)>;
    using Wake = std::function<void()>;

    /// `wake` is called on the posting thread, under the lock: it must be safe on any thread, and must not post.
    explicit ActionQueue(Wake wake = {}) : wake(std::move(wake)) {}
    ActionQueue(const ActionQueue&) = delete;
    ActionQueue& operator=(const ActionQueue&) = delete;

    /// From any thread. Once the queue is closed, the action is let go at once.
    void Post(Action action) {
        const std::scoped_lock lock(mutex);
        if (closed) return;
        actions.push_back(std::move(action));
        // Those behind the first find the runner awake already, or about to be. Under the lock: once the runner can
        // take the action, it may run it and end, and what `wake` reaches may go with it.
        if (actions.size() == 1 && wake) wake();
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

    /// Whether nothing waits to be run. Only the draining thread can rely on the answer, since others may post at once.
    bool Empty() const {
        const std::scoped_lock lock(mutex);
        return actions.empty();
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

    const Wake wake;
    mutable std::mutex mutex;
    std::deque<Action> actions;
    bool closed = false;
};

}  // namespace Vorn::Engine
