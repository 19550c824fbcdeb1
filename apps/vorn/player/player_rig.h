#pragma once

#include "vorn/xr/hands/desktop_hand.h"
#include "vorn/xr/hands/hand_controller.h"
#include "vorn/xr/menu/menu_request_source.h"
#include "vorn/xr/setup/fix_xr_camera_height.h"

namespace Vorn::App {

/// The root of the local player, with the parts that avatars and menus attach to.
///
/// It is worked by mouse and keyboard, and by a headset for as long as one is active. The head and both hands are
/// always somewhere sensible: a hand that is not tracked rests low before the body, and on the desktop the right one
/// goes with the desktop hand.
class PlayerRig final : public Component {
public:
    /// The head camera does not draw this layer. It is for the head of the player's own avatar.
    static constexpr int OwnHeadLayer = Layers::FirstFree;
    static constexpr float DesktopEyeHeight = 1.6F;

    struct Side {
        Ref<XR::HandController> controller;
        Ref<Transform> wrist;    ///< Behind the hand and turned like it, where a watch would be.
        Ref<SceneObject> tools;  ///< What touches, points and teleports. Active only in a headset.
    };

    Ref<Camera> headCamera;
    Side left;
    Side right;
    Ref<XR::DesktopHand> desktopHand;  ///< Active only on the desktop.
    Ref<XR::MenuRequestSource> menuRequests;

    /// What carries the head and hands, outermost first. `SetSeated` moves the first two.
    Ref<Transform> seat;               ///< Raises a seated player's eyes to a standing height.
    Ref<FixXRCameraHeight> heightFix;  ///< On the leveller, which takes the head's own height away.
    Ref<Transform> trackingSpace;      ///< The headset's origin, at the floor or at the eyes.

    /// The rig that is kept across scene loads; null before one has been created.
    static PlayerRig* Find() { return World::Current().KeptObjects().Find<PlayerRig>(); }

    bool IsInHeadset() const { return inHeadset; }

    /// Keeps the eyes of someone who sits in a headset as high as those of someone who stands.
    void SetSeated(bool on);

private:
    void OnCreate() override;
    void OnLateFrame() override;

    void SwitchDesktopControls(bool on);
    void SwitchHeadsetControls(bool on);
    void RestIdleHands();
    void Rest(const Side& side) const;

    bool inHeadset = false;
    bool seated = false;
    bool leftWasTracked = false;
    bool rightWasTracked = false;
};

/// Adds the player, standing at `position` and facing forward. The first rig is kept across scene loads; any later one
/// destroys itself, with whatever has been attached to it, as it is created.
PlayerRig& AddPlayerRig(Scene& scene, const Vector3& position = {});

}  // namespace Vorn::App
