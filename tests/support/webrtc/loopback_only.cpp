#include "support/webrtc/loopback_only.h"

// GLib's locks are its own, and ThreadSanitizer does not see them. This stands here because every program with a stack
// links this file.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libglib-2.0.so\ncalled_from_lib:libgobject-2.0.so\ncalled_from_lib:libgio-2.0.so\n";
}

namespace Vorn::Testing {

RtcOptions LoopbackOnly(bool relayOnly) {
    return {.localAddress = "127.0.0.1", .relayOnly = relayOnly};
}

}  // namespace Vorn::Testing
