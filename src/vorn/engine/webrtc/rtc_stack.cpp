#include "vorn/engine/webrtc/rtc_stack.h"

#include <fmt/core.h>

#include "vorn/engine/webrtc/transport/ice_channel.h"

namespace Vorn::Engine {

RtcStack::RtcStack(RtcOptions options) : options(std::move(options)) {
    if (const auto& address = this->options.localAddress; !address.empty() && !IceChannel::IsAddress(address)) {
        throw std::invalid_argument(fmt::format("\"{}\" is not an IP address.", address));
    }
    thread = std::make_unique<RtcThread>();
}

RtcStack::~RtcStack() {
    // Not left to the member's destructor: the tasks that are still queued use this stack.
    thread->Finish();
}

void RtcStack::Post(std::function<void()> task) {
    thread->Post(std::move(task));
}

}  // namespace Vorn::Engine
