/*
 * Runs an OpenXR session by the runtime's events and paces its frames. Follow passes state changes
 * to Enter, which begins or ends the session and alone changes the running flag; Finish drives
 * events and empty frames by itself until that flag falls or time runs out. BeginFrame and
 * EndFrame must come in pairs, and both end by making the window's context current again.
 */
#include "vorn/engine/xr/openxr/session/session.h"

#include <chrono>
#include <stdexcept>

namespace Vorn::Engine::OpenXR {
namespace {

constexpr std::chrono::seconds LongestFinish{2};

}  // namespace

// Members are initialised in the order that the header declares them, so the graphics binding
// exists before the session is created from it.
Session::Session(const Instance& instance)
    : instance(instance), blendMode(instance.BlendMode()), session(graphics.CreateSession(instance)) {}

void Session::Follow(const XrEventDataBuffer& event) {
    // The runtime announces this loss as an event and not as a failed call, so the matching error
    // is raised here.
    if (event.type == XR_TYPE_EVENT_DATA_INSTANCE_LOSS_PENDING) Check(XR_ERROR_INSTANCE_LOST, "go on");
    if (event.type == XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED) {
        Enter(ReadEvent<XrEventDataSessionStateChanged>(event).state);
    }
}

XrFrameState Session::BeginFrame() {
    const XrFrameWaitInfo wait{XR_TYPE_FRAME_WAIT_INFO};
    const auto state = Get("pace a frame", XrFrameState{XR_TYPE_FRAME_STATE}, xrWaitFrame, Native(), &wait);
    const XrFrameBeginInfo begin{XR_TYPE_FRAME_BEGIN_INFO};
    Check(xrBeginFrame(Native(), &begin), "begin a frame");
    graphics.Restore();
    return state;
}

void Session::EndFrame(const Frame& frame, std::span<const XrCompositionLayerProjectionView> views) {
    // Without views this layer is built but not passed on, so a frame that has no space, such as
    // those of Finish, can still be ended.
    const XrCompositionLayerProjection projection{.type = XR_TYPE_COMPOSITION_LAYER_PROJECTION,
                                                  .space = frame.space,
                                                  .viewCount = static_cast<std::uint32_t>(views.size()),
                                                  .views = views.data()};
    const auto* layer = reinterpret_cast<const XrCompositionLayerBaseHeader*>(&projection);
    const XrFrameEndInfo info{.type = XR_TYPE_FRAME_END_INFO,
                              .displayTime = frame.time,
                              .environmentBlendMode = blendMode,
                              .layerCount = views.empty() ? 0U : 1U,
                              .layers = views.empty() ? nullptr : &layer};
    Check(xrEndFrame(Native(), &info), "show a frame");
    graphics.Restore();
}

void Session::Finish() {
    if (!running) return;
    Check(xrRequestExitSession(Native()), "stop the session");
    const auto deadline = std::chrono::steady_clock::now() + LongestFinish;
    while (running && std::chrono::steady_clock::now() < deadline) {
        // Events go first, since only they can clear the flag. Empty frames fill the gaps, because
        // a runtime may wait for them before it stops the session.
        if (const auto event = instance.TakeEvent()) {
            Follow(*event);
        } else {
            EndFrame({.time = BeginFrame().predictedDisplayTime});
        }
    }
}

void Session::Enter(XrSessionState state) {
    switch (state) {
        case XR_SESSION_STATE_READY: {
            const XrSessionBeginInfo info{.type = XR_TYPE_SESSION_BEGIN_INFO, .primaryViewConfigurationType = Stereo};
            Check(xrBeginSession(Native(), &info), "begin the session");
            running = true;
            break;
        }
        case XR_SESSION_STATE_STOPPING:
            // Cleared first, so that a later Finish does nothing even if ending the session
            // throws.
            running = false;
            Check(xrEndSession(Native()), "end the session");
            break;
        case XR_SESSION_STATE_LOSS_PENDING: Check(XR_ERROR_SESSION_LOST, "go on"); break;
        case XR_SESSION_STATE_EXITING: throw std::runtime_error("the OpenXR runtime closed the session");
        default: break;  // Each frame tells whether to draw, and each reading whether it counts.
    }
}

}  // namespace Vorn::Engine::OpenXR
