#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <stop_token>
#include <thread>

namespace Vorn::Networking::Quenor::Threading {

class ITask {
public:
    virtual ~ITask() = default;

    virtual void Execute() = 0;
    virtual void Wait() = 0;
};

/// The priority that a piece of work carries.
template <class T>
class Task {
public:
    explicit Task(T priority) : priority(std::move(priority)) {}

    const T& Priority() const { return priority; }

private:
    T priority;
};

class ThreadPool {};

/// A thread that can be waited for with a time limit. Destroying it aborts and joins it.
class WaitableThread {
public:
    /// The body should end soon after its token asks it to.
    explicit WaitableThread(std::function<void(std::stop_token)> body);

    /// Throws if the thread was started before.
    void Start();

    /// Tells whether the body ended within `limit`, in whatever way.
    bool Wait(std::chrono::nanoseconds limit) const;

    /// Waits for the end of the thread, and throws what its body threw.
    void Join();

    void Abort() { thread.request_stop(); }

private:
    std::packaged_task<void(std::stop_token)> body;
    std::shared_future<void> signal = body.get_future();
    std::jthread thread;
};

}  // namespace Vorn::Networking::Quenor::Threading
