/*
 * Keeps the latest readings of one device and answers queries from them, with trigger and grip
 * also turned into presses. The headset has no controls, so it answers button and axis queries
 * with nothing and ignores vibration.
 */
#include "vorn/engine/xr/openxr/tracking/device.h"

namespace Vorn::Engine::OpenXR {
namespace {

// Apart, so that a finger that trembles at the threshold does not drop what it holds.
constexpr float PressAbove = 0.55F;
constexpr float ReleaseBelow = 0.4F;

// At 0.5 a released trigger stays released, while a held one stays held until it falls to 0.4.
bool IsDown(float value, bool wasDown) {
    return value > (wasDown ? ReleaseBelow : PressAbove);
}

}  // namespace

void Device::Update(const Controls& readings) {
    controls = readings;
    triggerDown = IsDown(controls.trigger, triggerDown);
    gripDown = IsDown(controls.grip, gripDown);
}

XRCharacteristics Device::Characteristics() const {
    using enum XRCharacteristics;
    if (node == XRNode::Head) return HeadMounted;
    return Controller | HeldInHand | (node == XRNode::LeftHand ? Left : Right);
}

std::optional<bool> Device::Read(XRButton button) const {
    switch (button) {
        case XRButton::Trigger: return IfController(triggerDown);
        case XRButton::Grip: return IfController(gripDown);
        case XRButton::Primary: return IfController(controls.primary);
        case XRButton::Menu: return IfController(controls.menu);
    }
    return std::nullopt;
}

// An axis other than the trigger reads as the grip.
std::optional<float> Device::Read(XRAxis axis) const {
    return IfController(axis == XRAxis::Trigger ? controls.trigger : controls.grip);
}

void Device::SendHapticImpulse(int channel, float amplitude, float seconds) {
    // The headset's motor is not called, so it may be an empty function.
    if (channel == 0 && node != XRNode::Head) motor(amplitude, seconds);
}

}  // namespace Vorn::Engine::OpenXR
