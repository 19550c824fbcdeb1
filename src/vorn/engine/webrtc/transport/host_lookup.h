#pragma once

#include <string>

#include <gio/gio.h>

#include "vorn/engine/webrtc/transport/rtc_thread.h"

namespace Vorn::Engine {

/// Finds the IP addresses of a host without holding up the thread. Destroying it abandons the search.
class HostLookup {
public:
    /// Gets the addresses as text: none when the host is unknown or the answer takes too long.
    using Callback = std::function<void(const std::vector<std::string>&)>;

    /// `onDone` is called once, and not before this returns.
    HostLookup(RtcThread& thread, const std::string& host, Callback onDone);
    ~HostLookup();

private:
    static void OnAnswer(GObject* resolver, GAsyncResult* result, gpointer ticket);

    Callback onDone;
    CHandle<GCancellable, g_object_unref> ticket{g_cancellable_new()};
    RtcTimer deadline;
};

}  // namespace Vorn::Engine
