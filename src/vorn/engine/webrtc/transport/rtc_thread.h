#pragma once

#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include <glib.h>

#include "vorn/engine/core/data/c_handle.h"
#include "vorn/engine/core/system/action_queue.h"

namespace Vorn::Engine {

/// A thread that runs a GLib event loop and the tasks posted to it. Everything in this folder lives on it, and so
/// needs no locks.
class RtcThread {
public:
    RtcThread();

    /// Returns once every task has run and every awaited object is gone. It must come before the destructor.
    void Finish();

    /// From any thread. Tasks run in order, never inside another callback; what they throw is logged.
    void Post(std::function<void()> task) { tasks.Post(std::move(task)); }

    GMainContext* Context() const { return context.get(); }

    /// Keeps the loop going for as long as a GObject lives, so that it can wind down.
    void Await(gpointer object);

    /// Dispatches what the loop has ready now, such as the last steps of objects that are winding down, without
    /// waiting for more. Only from a task on this thread.
    void RunReady();

private:
    void Loop();
    bool IsDone() const { return finishing && awaited == 0 && tasks.Empty(); }

    CHandle<GMainContext, g_main_context_unref> context{g_main_context_new()};
    ActionQueue<> tasks{[this] { g_main_context_wakeup(Context()); }};
    // Only this thread's tasks change them.
    bool finishing = false;
    int awaited = 0;
    std::thread thread;
};

/// Calls back once, a while after it was last started, unless it is stopped or gone by then.
class RtcTimer {
public:
    /// `onDue` may start the timer again, but not destroy it.
    RtcTimer(RtcThread& thread, std::function<void()> onDue) : thread(thread), onDue(std::move(onDue)) {}
    RtcTimer(const RtcTimer&) = delete;
    RtcTimer& operator=(const RtcTimer&) = delete;

    void Start(std::chrono::milliseconds delay);
    void Stop() { source.reset(); }

private:
    static void Cancel(GSource* source);

    RtcThread& thread;
    std::function<void()> onDue;
    CHandle<GSource, Cancel> source;
};

}  // namespace Vorn::Engine
