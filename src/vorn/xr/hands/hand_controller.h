#pragma once

#include "vorn/engine/xr/tracked_pose.h"
#include "vorn/xr/hands/hand.h"
#include "vorn/xr/hands/hand_events.h"

namespace Vorn::XR {

/// A tracked controller. The `TrackedPose` on the same object moves it and says which hand it is.
///
/// Without a device, or while the pose is disabled, the readings keep their last values. Of several devices for one
/// hand, the last to connect has the say.
class HandController final : public Hand, public IPrimaryButtonProvider, public IMenuButtonProvider {
public:
    ButtonEvent GripPress;
    ButtonEvent TriggerPress;
    SwipeEvent JoystickSwipe;  ///< Of the stick's x axis.

    Vector2 Joystick;
    float GripValue = 0;
    float TriggerValue = 0;
    bool GripState = false;
    bool TriggerState = false;
    bool PrimaryButtonState = false;
    bool MenuButtonState = false;

    ButtonEvent& PrimaryButtonPress() override { return primaryButtonPress; }
    ButtonEvent& MenuButtonPress() override { return menuButtonPress; }

    bool Left() const { return Source() == XRNode::LeftHand; }
    bool Right() const { return Source() == XRNode::RightHand; }

    /// `None` for a source that is not a hand.
    static XRCharacteristics GetSideCharacteristic(XRNode source);

    /// Finds this hand's devices anew, and takes on those that connect later. It happens by itself once XR is up.
    void InitialiseHandDevices();

    /// `amplitude` goes from 0 to 1, and `duration` is in seconds.
    void Vibrate(float amplitude, float duration);

private:
    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnFrame() override;

    XRNode Source() const { return Object().Require<TrackedPose>().source; }
    void OnDeviceConnected(IXRDevice& device);
    void Read(const IXRDevice& device);

    Ref<TrackedPose> poseDriver;
    std::vector<IXRDevice*> controllers;
    ButtonEvent primaryButtonPress;
    ButtonEvent menuButtonPress;
    bool initialised = false;
};

}  // namespace Vorn::XR
