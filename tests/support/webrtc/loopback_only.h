#pragma once

#include "vorn/engine/webrtc/rtc_types.h"

namespace Vorn::Testing {

/// The options of every stack in a test.
inline RtcOptions LoopbackOnly(bool relayOnly = false) {
    return {.localAddress = "127.0.0.1", .relayOnly = relayOnly};
}

}  // namespace Vorn::Testing
