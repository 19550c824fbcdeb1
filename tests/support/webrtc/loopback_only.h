#pragma once

#include "vorn/engine/webrtc/rtc_types.h"

namespace Vorn::Testing {

/// The options of every stack in a test.
RtcOptions LoopbackOnly(bool relayOnly = false);

}  // namespace Vorn::Testing
