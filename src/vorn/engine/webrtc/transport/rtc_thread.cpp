#include "vorn/engine/webrtc/transport/rtc_thread.h"

#include <glib-object.h>

#include "vorn/engine/core/system/log.h"

namespace Vorn::Engine {

RtcThread::RtcThread() : thread(&RtcThread::Loop, this) {}

void RtcThread::Finish() {
    Post([this] { finishing = true; });
    thread.join();
}

void RtcThread::Await(gpointer object) {
    ++awaited;
    const auto onGone = [](gpointer data, GObject*) {
        // The last reference may be dropped by one of GLib's own threads.
        auto* self = static_cast<RtcThread*>(data);
        self->Post([self] { --self->awaited; });
    };
    g_object_weak_ref(G_OBJECT(object), onGone, this);
}

void RtcThread::RunReady() {
    // Bounded, since a stream of datagrams could keep the loop ready for ever.
    constexpr int MostRounds = 64;
    for (int round = 0; round < MostRounds && g_main_context_iteration(Context(), false); ++round) {
    }
    // The rounds may have taken the wake-up of a task posted meanwhile, which would then wait for the next event.
    g_main_context_wakeup(Context());
}

void RtcThread::Loop() {
    g_main_context_push_thread_default(Context());
    while (!IsDone()) {
        g_main_context_iteration(Context(), true);
        tasks.RunAll();
    }
    g_main_context_pop_thread_default(Context());
}

void RtcTimer::Start(std::chrono::milliseconds delay) {
    const auto callback = [](gpointer self) -> gboolean {
        Log::Guard(static_cast<RtcTimer*>(self)->onDue);
        return G_SOURCE_REMOVE;
    };
    source.reset(g_timeout_source_new(delay.count()));
    g_source_set_callback(source.get(), callback, this, nullptr);
    g_source_attach(source.get(), thread.Context());
}

void RtcTimer::Cancel(GSource* source) {
    g_source_destroy(source);
    g_source_unref(source);
}

}  // namespace Vorn::Engine
