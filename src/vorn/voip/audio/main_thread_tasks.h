#pragma once

#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>

namespace Vorn::Voip {

/// Requests from any thread, which a component carries out in its frames.
class MainThreadTasks {
public:
    ~MainThreadTasks() { Close(); }

    /// The future is ready once the request has been carried out, or never will be.
    std::future<void> Queue(std::function<void()> request);

    /// Carries out what is queued, in order.
    void Run();

    /// Drops what is queued, and from now on whatever is requested.
    void Close();

private:
    struct Task {
        std::function<void()> request;
        std::promise<void> done;
    };

    std::optional<Task> Take();

    std::mutex taskLock;
    std::deque<Task> tasks;
    bool closed = false;
};

}  // namespace Vorn::Voip
