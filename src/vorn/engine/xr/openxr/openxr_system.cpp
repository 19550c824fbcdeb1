/*
 * Runs a headset from start to loss. `InitialiseLoader` makes the instance and `StartSubsystems`
 * the headset on top of it; then `OnPoll` follows events and begins a frame, which `OnPresent`
 * draws and ends. These steps run inside `Attempt`, which drops both headset and instance when one
 * throws, so the code after it has to look at them again. Devices outlast the headset, while node
 * states last until the next poll.
 */
#include "vorn/engine/xr/openxr/openxr_system.h"

#include <algorithm>

#include <fmt/core.h>

#include "vorn/engine/core/system/log.h"
#include "vorn/engine/graphics/view/camera.h"
#include "vorn/engine/xr/openxr/session/eyes.h"
#include "vorn/engine/xr/openxr/tracking/actions.h"
#include "vorn/engine/xr/openxr/tracking/origins.h"

namespace Vorn::Engine {

using namespace OpenXR;

/// A session and everything that lasts as long.
struct OpenXRSystem::Headset {
    Headset(const Instance& instance, GlDevice& graphics)
        : session(instance),
          origins(session.Native()),
          actions(instance, session.Native()),
          eyes(instance, session, graphics) {}

    // The order of these members matters: the ones below are built from the session, and are
    // destroyed before it.
    Session session;
    Origins origins;
    Actions actions;
    Eyes eyes;
    std::optional<Frame> frame;  ///< The one that has been begun.
    bool shouldDraw = false;
    bool hasDrawn = false;
};

OpenXRSystem::OpenXRSystem(GlDevice& device, std::string applicationName)
    : graphics(device), applicationName(std::move(applicationName)) {}

OpenXRSystem::~OpenXRSystem() {
    try {
        // A destructor must not let an exception out. The members go after this body, the headset
        // before the instance that it was made from.
        if (headset) headset->session.Finish();
    } catch (const std::exception& failure) {
        Log::Warning(fmt::format("The headset's session ended abruptly: {}.", failure.what()));
    }
}

Routine OpenXRSystem::InitialiseLoader() {
    if (!instance) Attempt([this] { instance = std::make_unique<Instance>(applicationName); });
    co_return;
}

void OpenXRSystem::StartSubsystems() {
    if (instance && !headset) {
        Attempt([this] { headset = std::make_unique<Headset>(*instance, graphics); });
        // A failed attempt has reset `instance` too, so it may be read only if there is a headset.
        if (headset) Log::Info(fmt::format("Using {}.", instance->Describe()));
    }
}

bool OpenXRSystem::IsDisplayActive() const {
    return headset && headset->session.IsRunning();
}

std::vector<IXRInputSubsystem*> OpenXRSystem::InputSubsystems() {
    // A session that waits to run leaves the player at the desktop's eye height.
    if (!IsDisplayActive()) return {};
    return {&headset->origins};
}

std::vector<IXRDevice*> OpenXRSystem::Devices() {
    std::vector<IXRDevice*> all;
    // The pointers stay good while devices are added, since a deque does not move its elements
    // when it grows at the end, and nothing here erases them.
    for (Device& device : devices) all.push_back(&device);
    return all;
}

const RenderTexture* OpenXRSystem::LatestPicture() const {
    return IsDisplayActive() && headset->hasDrawn ? &headset->eyes.LeftPicture() : nullptr;
}

void OpenXRSystem::OnPoll() {
    const std::size_t known = devices.size();
    nodes.clear();
    if (headset) Attempt([this] { FollowEvents(); });
    if (IsDisplayActive()) Attempt([this] { BeginFrame(); });
    // Asked again, because either attempt above may have ended the session. Blank controls keep a
    // button from staying pressed after the headset is gone.
    if (!IsDisplayActive()) {
        for (Device& device : devices) device.Update({});
    }
    // Raised last, so that listeners find this poll's controls and poses in place.
    for (std::size_t i = known; i < devices.size(); ++i) deviceConnected.Raise(devices[i]);
}

void OpenXRSystem::OnPresent() {
    if (headset && headset->frame) Attempt([this] { EndFrame(); });
}

void OpenXRSystem::Attempt(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& failure) {
        Log::Info(fmt::format("Using mouse and keyboard: {}.", failure.what()));
        // Work that threw halfway may have left some poses behind.
        nodes.clear();
        headset.reset();
        instance.reset();
    }
}

void OpenXRSystem::FollowEvents() {
    while (const auto event = instance->TakeEvent()) {
        headset->session.Follow(*event);
        headset->origins.Follow(*event);
    }
}

void OpenXRSystem::BeginFrame() {
    const XrFrameState state = headset->session.BeginFrame();
    // Kept until `EndFrame`, so that the eyes are located in the same space and for the same
    // moment as the head and hands.
    const Frame& frame = headset->frame.emplace(headset->origins.BeginFrame(state.predictedDisplayTime));
    headset->shouldDraw = state.shouldRender;

    // The head has no controls to read, but blank ones make sure that its device exists, even
    // while its pose is unknown.
    UpdateDevice(XRNode::Head, Controls{});
    if (const auto head = headset->origins.LocateHead(frame)) nodes.push_back(*head);

    headset->actions.Sync();
    for (const XRNode hand : Hands) {
        UpdateDevice(hand, headset->actions.Read(hand));
        if (const auto located = headset->actions.LocateHand(hand, frame)) nodes.push_back(*located);
    }
}

void OpenXRSystem::EndFrame() {
    // Taking the frame out means that a second present without a new poll ends nothing. The caller
    // must have checked that there is one.
    const Frame frame = *std::exchange(headset->frame, std::nullopt);
    const Camera* camera = Camera::Main();
    const auto head = FindNode(XRNode::Head);
    std::span<const XrCompositionLayerProjectionView> views;
    if (headset->shouldDraw && camera && head) views = headset->eyes.Draw(*camera, *head, frame);
    headset->hasDrawn = !views.empty();
    // Reached without a picture too, since OpenXR wants a frame that was begun to be ended. The
    // views are then empty.
    headset->session.EndFrame(frame, views);
}

void OpenXRSystem::UpdateDevice(XRNode node, const std::optional<Controls>& controls) {
    // A known device without controls is set to blank ones. An unknown node gets no device until
    // it first has controls.
    if (const auto known = std::ranges::find(devices, node, &Device::Node); known != devices.end()) {
        known->Update(controls.value_or(Controls{}));
    } else if (controls) {
        const auto motor = [this, node](float amplitude, float seconds) {
            // The device keeps this function beyond the headset's life, so the check belongs in
            // here, at the time of the call.
            if (IsDisplayActive()) headset->actions.Vibrate(node, amplitude, seconds);
        };
        devices.emplace_back(node, motor).Update(*controls);
    }
}

}  // namespace Vorn::Engine
