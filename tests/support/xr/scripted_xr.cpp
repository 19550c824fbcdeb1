/*
 * Plays the part of a headset from plain fields that a test sets, and counts or stores the
 * requests made of it. Loading comes before starting, since the display becomes active only if the
 * loader has succeeded.
 */
#include "support/xr/scripted_xr.h"

namespace Vorn::Testing {

std::optional<bool> ScriptedXRDevice::Read(XRButton button) const {
    // A button set to false reads as false; one never set, or on an invalid device, reads as
    // nullopt.
    return valid && buttons.contains(button) ? std::optional(buttons.at(button)) : std::nullopt;
}

std::optional<float> ScriptedXRDevice::Read(XRAxis axis) const {
    return valid && axes.contains(axis) ? std::optional(axes.at(axis)) : std::nullopt;
}

void ScriptedXRDevice::SendHapticImpulse(int channel, float amplitude, float seconds) {
    impulses.push_back({channel, amplitude, seconds});
}

bool ScriptedXRSubsystem::TrySetOrigin(TrackingOrigin wanted) {
    // Counted before the checks, so refused requests show up as well.
    ++originRequests;
    if (refusesOrigin || !Supports(wanted)) return false;
    origin = wanted;
    return true;
}

bool ScriptedXRSubsystem::TryRecenter() {
    ++recenterRequests;
    return !refusesRecenter;
}

ScriptedXRDevice& ScriptedXR::Connect(XRCharacteristics characteristics) {
    // A deque keeps this reference valid as more devices are added at its end.
    ScriptedXRDevice& device = devices.emplace_back();
    device.characteristics = characteristics;
    // Raised last, so that handlers already see the characteristics.
    deviceConnected.Raise(device);
    return device;
}

ScriptedXRDevice& ScriptedXR::ConnectController(XRNode hand) {
    using enum XRCharacteristics;
    // Any node but `LeftHand` counts as the right hand.
    return Connect(Controller | HeldInHand | (hand == XRNode::LeftHand ? Left : Right));
}

void ScriptedXR::Track(const XRNodeState& state) {
    // Removing the old entry first leaves one state per node. Spans from `NodeStates` do not
    // survive this change.
    LoseTracking(state.node);
    nodes.push_back(state);
}

void ScriptedXR::LoseTracking(XRNode node) {
    std::erase_if(nodes, [node](const XRNodeState& state) { return state.node == node; });
}

Routine ScriptedXR::InitialiseLoader() {
    for (int frame = 0; frame < loaderFrames; ++frame) co_await NextFrame();
    // Read after the wait, so a test can still change the outcome while loading runs.
    initialised = headsetPresent;
}

void ScriptedXR::StartSubsystems() {
    ++startRequests;
    // Starting before the loader is done is counted but leaves the display inactive.
    displayActive = initialised;
}

std::vector<IXRInputSubsystem*> ScriptedXR::InputSubsystems() {
    std::vector<IXRInputSubsystem*> all;
    for (auto& subsystem : subsystems) all.push_back(&subsystem);
    return all;
}

std::vector<IXRDevice*> ScriptedXR::Devices() {
    std::vector<IXRDevice*> connected;
    for (auto& device : devices) {
        // Clearing `valid` is how a test disconnects a device; the object stays, so pointers to it
        // remain usable.
        if (device.valid) connected.push_back(&device);
    }
    return connected;
}

}  // namespace Vorn::Testing
