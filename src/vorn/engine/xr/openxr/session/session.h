#pragma once

#include "vorn/engine/xr/openxr/session/glx_binding.h"

namespace Vorn::Engine::OpenXR {

/// A session's life cycle and its frame loop. It runs while the runtime wants it to, which may be several times: a
/// runtime may stop it while the headset lies on the desk.
class Session {
public:
    explicit Session(const Instance& instance);

    XrSession Native() const { return session.get(); }
    const GlxBinding& Graphics() const { return graphics; }

    /// While it is, every frame must be begun and ended, even if nothing is shown.
    bool IsRunning() const { return running; }

    /// Does what an event asks of the session. Throws if that is to give it up.
    void Follow(const XrEventDataBuffer& event);

    /// Waits until the headset wants another frame.
    XrFrameState BeginFrame();
    /// Shows `views`, which were located in the frame's space. Without any, nothing of ours is shown.
    void EndFrame(const Frame& frame, std::span<const XrCompositionLayerProjectionView> views = {});

    /// Lets the runtime wind the session down, for a short while at most. One that has failed needs no such thing.
    void Finish();

private:
    void Enter(XrSessionState state);

    const Instance& instance;
    XrEnvironmentBlendMode blendMode;
    GlxBinding graphics;
    Handle<XrSession, xrDestroySession> session;
    bool running = false;
};

}  // namespace Vorn::Engine::OpenXR
