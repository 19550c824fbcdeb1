/*
 * Reads a tracked controller's devices into public state and raises button and swipe events from
 * it. Each frame it looks for devices until XR is up, then reads them in order of connection and
 * updates the events last, so listeners see the state of the whole frame. The velocity is taken
 * separately, in the physics step.
 */
#include "vorn/xr/hands/hand_controller.h"

namespace Vorn::XR {

XRCharacteristics HandController::GetSideCharacteristic(XRNode source) {
    if (source == XRNode::LeftHand) return XRCharacteristics::Left;
    if (source == XRNode::RightHand) return XRCharacteristics::Right;
    return XRCharacteristics::None;
}

void HandController::InitialiseHandDevices() {
    IXRSystem& system = IXRSystem::Current();
    // Emptied first, so a repeated call does not list devices twice; the listener is added just
    // once for the same reason.
    controllers.clear();
    for (IXRDevice* device : system.Devices()) OnDeviceConnected(*device);
    if (!initialised) system.deviceConnected.AddListener(this, &HandController::OnDeviceConnected);
    initialised = true;
}

void HandController::Vibrate(float amplitude, float duration) {
    for (IXRDevice* device : controllers) {
        // Devices stay in the list after they disconnect, hence the check.
        if (device->IsValid()) device->SendHapticImpulse(0, amplitude, duration);
    }
}

void HandController::OnCreate() {
    poseDriver = Object().Require<TrackedPose>();
}

void HandController::OnPhysicsStep() {
    const auto state = IXRSystem::Current().FindNode(poseDriver->source);
    if (!state) return;
    const Transform* trackingSpace = GetTransform().Parent();
    // The node's velocity is relative to the tracking space, so the parent's rotation is applied
    // to it. Without a parent it is taken as it is.
    velocity = trackingSpace ? trackingSpace->DirectionToWorld(state->velocity) : state->velocity;
}

void HandController::OnFrame() {
    if (poseDriver->IsEnabled()) {
        if (!initialised && IXRSystem::Current().IsInitialised()) InitialiseHandDevices();
        for (const IXRDevice* device : controllers) Read(*device);
    }
    TriggerPress.Update(TriggerState);
    GripPress.Update(GripState);
    primaryButtonPress.Update(PrimaryButtonState);
    menuButtonPress.Update(MenuButtonState);
    JoystickSwipe.Update(Joystick.x);
}

void HandController::OnDeviceConnected(IXRDevice& device) {
    using enum XRCharacteristics;
    const XRCharacteristics side = GetSideCharacteristic(Source());
    // The side is checked only now: if the pose's source changes later, the list stays as it is
    // until `InitialiseHandDevices` is called.
    if (side != None && device.HasAll(Controller | HeldInHand | side)) controllers.push_back(&device);
}

void HandController::Read(const IXRDevice& device) {
    // A control that the device does not report keeps its value, so a later device overrides only
    // what it has.
    TriggerState = device.Read(XRButton::Trigger).value_or(TriggerState);
    TriggerValue = device.Read(XRAxis::Trigger).value_or(TriggerValue);
    GripState = device.Read(XRButton::Grip).value_or(GripState);
    GripValue = device.Read(XRAxis::Grip).value_or(GripValue);
    PrimaryButtonState = device.Read(XRButton::Primary).value_or(PrimaryButtonState);
    MenuButtonState = device.Read(XRButton::Menu).value_or(MenuButtonState);
    Joystick = device.ReadPrimary2DAxis().value_or(Joystick);
}

}  // namespace Vorn::XR
