/*
 * Hands requests from other threads to whichever thread calls `Run`, through a locked queue with a
 * promise for each.
 */
#include "vorn/voip/audio/main_thread_tasks.h"

#include "vorn/engine/core/system/log.h"

namespace Vorn::Voip {

std::future<void> MainThreadTasks::Queue(std::function<void()> request) {
    Task task{std::move(request)};
    // Taken before the task is moved into the queue.
    auto done = task.done.get_future();
    const std::scoped_lock lock(taskLock);
    if (closed) {
        task.done.set_value();
    } else {
        tasks.push_back(std::move(task));
    }
    return done;
}

void MainThreadTasks::Run() {
    while (auto task = Take()) {
        // Runs without the lock, so a request may queue another, which this same loop then carries
        // out.
        Log::Guard(task->request);
        task->done.set_value();
    }
}

void MainThreadTasks::Close() {
    const std::scoped_lock lock(taskLock);
    closed = true;
    // Releases those who wait on requests that will not run.
    for (Task& task : tasks) task.done.set_value();
    tasks.clear();
}

std::optional<MainThreadTasks::Task> MainThreadTasks::Take() {
    const std::scoped_lock lock(taskLock);
    if (tasks.empty()) return std::nullopt;
    Task task = std::move(tasks.front());
    tasks.pop_front();
    return task;
}

}  // namespace Vorn::Voip
