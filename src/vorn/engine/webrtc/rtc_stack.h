#pragma once

#include <future>
#include <memory>

#include "vorn/engine/core/scene/world.h"
#include "vorn/engine/webrtc/rtc_types.h"

namespace Vorn::Engine {

class RtcThread;

/// The WebRTC stack: the one thread that serves every `RtcPeerConnection`.
///
/// It is added to the world at its first use. A host that has options adds it before that:
///
///     world.AddService<RtcStack>(RtcOptions{.localAddress = "127.0.0.1"});
class RtcStack final : public Service {
public:
    /// Throws `std::invalid_argument` for a local address that is none.
    explicit RtcStack(RtcOptions options = {});

    /// Waits for the connections, which must be gone by now, to take their leave.
    ~RtcStack() override;

    /// Runs `work` on the stack's thread. Dropping the future does not wait: the result goes as soon as it is there.
    template <class Work>
    auto Run(Work work) {
        auto task = std::make_shared<std::packaged_task<decltype(work())()>>(std::move(work));
        auto result = task->get_future();
        Post([task] { (*task)(); });
        return result;
    }

private:
    friend class RtcPeerConnection;

    void Post(std::function<void()> task);

    const RtcOptions options;
    std::unique_ptr<RtcThread> thread;
};

}  // namespace Vorn::Engine
