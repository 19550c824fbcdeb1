/*
 * Builds the local player's tree of objects and keeps it in step with whether a headset is active.
 * `BuildRig` creates the desktop and the headset controls side by side, and `PlayerRig` switches
 * between them. In each late frame it compares the display's state with `inHeadset`; a change
 * cancels teleports, switches both sets of controls and works out the seated height again. Hands
 * without tracking are then given a pose, relative to the head or copied from the desktop hand.
 */
#include "apps/vorn/player/player_rig.h"

#include "apps/vorn/player/aiming_aids.h"
#include "apps/vorn/player/notification_banner.h"
#include "vorn/engine/audio/audio_source.h"
#include "vorn/engine/input/input.h"
#include "vorn/engine/physics/collider.h"
#include "vorn/xr/grasping/contact_interaction.h"
#include "vorn/xr/grasping/desktop_interaction.h"
#include "vorn/xr/locomotion/desktop_player_controller.h"
#include "vorn/xr/locomotion/teleport_ray.h"
#include "vorn/xr/locomotion/xr_player_controller.h"
#include "vorn/xr/menu/menu_requesters.h"
#include "vorn/xr/pointing/raycaster_presenters.h"
#include "vorn/xr/setup/camera_offsetter.h"
#include "vorn/xr/setup/fix_xr_camera_height.h"
#include "vorn/xr/setup/xr_control.h"

namespace Vorn::App {
namespace {

using namespace XR;
using TrackingMode = CameraOffsetter::UserRequestedTrackingMode;

constexpr Vector3 RightHandRest{0.22F, -0.5F, 0.28F};  // From the eyes, and well below what they see when level.
constexpr Vector3 LeftHandRest{-RightHandRest.x, RightHandRest.y, RightHandRest.z};
constexpr Vector3 WristOffset{0, 0.03F, -0.1F};
constexpr float TouchRadius = 0.07F;

/// Takes the targets from the teleport rays below `object`, so that letting go of their buttons moves nobody.
void CancelTeleports(const SceneObject& object) {
    // Inactive objects are searched too, because the controls of the mode not in use are switched
    // off and their rays could otherwise keep an old target.
    for (TeleportRay* ray : object.FindAllInSubtree<TeleportRay>(Inactive::Include)) {
        ray->isTeleporting = ray->teleportLocationValid = false;
    }
}

/// Alt is the desktop hand's teleport button, and also switches between windows. This tells the two apart.
class AltTabGuard final : public Component {
    // The ray listens from its first frame, and so hears of a release after this does.
    void OnCreate() override {
        Object().Require<DesktopHand>().PrimaryButtonPress().AddListener(this, &AltTabGuard::OnAlt);
    }

    // The focus may change at either end of the press. Alt held while leaving the window is caught
    // on release by `switching`; Alt that arrives together with the focus and is let go later is
    // caught by `pressedWhileSwitching`. Each press sets that flag anew, so an earlier switch does
    // not cancel a later teleport.
    void OnAlt(bool pressed) {
        const bool switching = Input::Current().FocusChanged();
        if (pressed) {
            pressedWhileSwitching = switching;
        } else if (switching || pressedWhileSwitching) {
            CancelTeleports(Object());
        }
    }

    bool pressedWhileSwitching = false;
};

Camera& AddHead(SceneObject& neck, MenuRequestSource& menuRequests) {
    SceneObject& head = neck.AddChild("Head");
    auto& camera = head.Add<Camera>();
    camera.cullingMask &= ~Layers::Mask(PlayerRig::OwnHeadLayer);
    head.Add<TrackedPose>();
    head.Add<AudioListener>();
    head.Add<DesktopUIRaycaster>();
    head.Add<DesktopRaycasterCursor>().renderer = AddCursor(head);

    auto& requester = head.Add<DesktopMenuRequester>();
    requester.source = menuRequests;
    requester.buttons = {KeyCode::Tab, KeyCode::M};

    AddNotificationBanner(head);
    return camera;
}

void AddTouch(SceneObject& tools, HandController& controller) {
    SceneObject& touch = tools.AddChild("Touch");
    // The pointer and the teleport ray start close to this sphere, and on an ordinary layer they
    // could hit it.
    touch.layer = Layers::IgnoreRaycast;
    auto& collider = touch.Add<SphereCollider>();
    collider.radius = TouchRadius;
    // A trigger reports what it overlaps without pushing it away, so the hand can reach into an
    // object to grasp it.
    collider.isTrigger = true;
    touch.Add<GraspableObjectGrasper>().controller = controller;
    touch.Add<UseableObjectUser>().controller = controller;
}

// What works only in a headset goes below `Tools`, while the controller and the wrist stay
// outside. Switching the tools off therefore leaves the hand itself active, so it can still be
// posed on the desktop and carry what is attached to it.
PlayerRig::Side AddHand(SceneObject& trackingSpace, XRNode node, MenuRequestSource& menuRequests) {
    SceneObject& hand = trackingSpace.AddChild(node == XRNode::LeftHand ? "Left Hand" : "Right Hand");
    hand.Add<TrackedPose>().source = node;
    auto& controller = hand.Add<HandController>();

    auto& requester = hand.Add<HandControllerMenuRequester>();
    requester.handController = controller;
    requester.source = menuRequests;

    Transform& wrist = hand.AddChild("Wrist").GetTransform();
    wrist.SetLocalPosition(WristOffset);

    SceneObject& tools = hand.AddChild("Tools");
    AddTouch(tools, controller);
    AddPointer(tools);
    AddTeleportArc(tools);
    return {controller, wrist, tools};
}

DesktopHand& AddDesktopHand(SceneObject& trackingSpace, Camera& camera) {
    SceneObject& object = trackingSpace.AddChild("Desktop Hand");
    object.GetTransform().SetLocalPosition(RightHandRest);
    auto& hand = object.Add<DesktopHand>();
    hand.mainCamera = camera;
    object.Add<GraspableObjectDesktopGrasper>().mainCamera = camera;
    object.Add<UseableObjectDesktopUser>().mainCamera = camera;
    object.Add<AltTabGuard>();
    AddTeleportArc(object);
    return hand;
}

// Each level of the tree has its own reason to move, so the offsets add up and do not overwrite
// each other: the seat and leveller for `SetSeated`, the tracking space for the height of the
// origin, the neck for looking with the mouse, and the head for its tracked pose.
void BuildRig(SceneObject& root) {
    // First, so that a second rig is gone before any other part of it is created.
    auto& player = root.Add<XRPlayerController>();
    auto& rig = root.Add<PlayerRig>();
    rig.menuRequests = root.Add<MenuRequestSource>();

    SceneObject& seat = root.AddChild("Seat");
    SceneObject& leveller = seat.AddChild("Leveller");
    SceneObject& trackingSpace = leveller.AddChild("Tracking Space");
    rig.seat = seat.GetTransform();
    rig.trackingSpace = trackingSpace.GetTransform();

    // Only the head hangs from the neck, so that looking up and down with the mouse leaves the hands where they are.
    SceneObject& neck = trackingSpace.AddChild("Neck");
    player.headCamera = rig.headCamera = AddHead(neck, *rig.menuRequests);
    rig.left = AddHand(trackingSpace, XRNode::LeftHand, *rig.menuRequests);
    rig.right = AddHand(trackingSpace, XRNode::RightHand, *rig.menuRequests);
    rig.desktopHand = AddDesktopHand(trackingSpace, *rig.headCamera);
    player.cameraContainer = trackingSpace.GetTransform();

    auto& heightFix = leveller.Add<FixXRCameraHeight>();
    heightFix.XRCamera = rig.headCamera;
    // Starts disabled because the player starts on the desktop and not seated; `SetSeated` enables
    // it when both have changed.
    heightFix.SetEnabled(false);
    rig.heightFix = heightFix;

    auto& desktop = root.Add<DesktopPlayerController>();
    desktop.headCamera = rig.headCamera;
    desktop.cameraContainer = neck.GetTransform();
    desktop.cameraRubberBand = player.cameraRubberBand = {{0, 1}, {0.5F, 8}};

    auto& offsetter = root.Add<CameraOffsetter>();
    offsetter.SetCameraFloorOffsetObject(trackingSpace);
    offsetter.SetCameraYOffset(PlayerRig::DesktopEyeHeight);
    root.Add<XRControl>();
}

/// A controller keeps its last readings, so one that is lost with its stick pushed would fly the player for ever.
void LetGo(HandController& controller) {
    controller.Joystick = {};
    controller.GripValue = controller.TriggerValue = 0;
    controller.GripState = controller.TriggerState = controller.PrimaryButtonState = false;
}

}  // namespace

// The wish is stored even on the desktop, where nothing is lifted, so that it can take effect once
// a headset starts. When lifted, the four heights sum to `DesktopEyeHeight`: with the origin at 0
// and the head at 1.2, the leveller goes to -1.2 and the seat to 1.6, which puts the eyes at 1.6.
// With the origin at 0.5 and the head at 0.7, the seat goes to 1.1 and the leveller to -0.7, for
// the same result. When not lifted, both return to zero.
void PlayerRig::SetSeated(bool on) {
    seated = on;
    const bool lifted = seated && inHeadset;
    heightFix->SetEnabled(lifted);

    // The leveller takes the head's own height away, and the seat under it gives a standing one instead.
    const float headHeight = headCamera->GetTransform().LocalPosition().y;
    const float originHeight = trackingSpace->LocalPosition().y;
    heightFix->GetTransform().SetLocalPosition(Axis::Up * (lifted ? -headHeight : 0));
    seat->SetLocalPosition(Axis::Up * (lifted ? DesktopEyeHeight - originHeight : 0));
}

// `OnLateFrame` acts on a change alone, and `inHeadset` starts false, so the desktop state has to
// be set up here. This uses references that `BuildRig` fills in after adding the component, and so
// relies on the whole rig having been built.
void PlayerRig::OnCreate() {
    SwitchHeadsetControls(false);
    SwitchDesktopControls(true);
    RestIdleHands();
}

void PlayerRig::OnLateFrame() {
    if (IXRSystem::Current().IsDisplayActive() != inHeadset) {
        // The flag flips first, because `SetSeated` and `RestIdleHands` read it. Teleports are
        // cancelled before the controls are switched, so that the buttons released by the switch
        // move nobody.
        inHeadset = !inHeadset;
        CancelTeleports(Object());
        SwitchHeadsetControls(inHeadset);
        SwitchDesktopControls(!inHeadset);
        SetSeated(seated);
    }
    RestIdleHands();
}

void PlayerRig::SwitchDesktopControls(bool on) {
    SceneObject& head = headCamera->Object();
    auto& cursor = head.Require<DesktopRaycasterCursor>();
    // Hidden in both directions, so that a cursor showing at the moment of the switch is not left
    // in view.
    cursor.renderer->SetEnabled(false);
    desktopHand->Object().SetActive(on);
    if (!on) return;  // The rest bows out by itself.

    Object().Require<DesktopPlayerController>().SetEnabled(true);
    head.Require<DesktopUIRaycaster>().SetEnabled(true);
    cursor.SetEnabled(true);
    // The head keeps its last tracked pose when tracking stops. Left in place, a head height of
    // 1.7 would add to the 1.6 set below and put the eyes at 3.3.
    head.GetTransform().SetLocalPose({}, {});
    Object().Require<CameraOffsetter>().CameraFloorOffsetObject()->GetTransform().SetLocalPosition(Axis::Up *
                                                                                                   DesktopEyeHeight);
}

void PlayerRig::SwitchHeadsetControls(bool on) {
    // Off on the desktop, where tracking would compete with the cleared head pose and the resting
    // hands.
    for (TrackedPose* pose : Object().FindAllInSubtree<TrackedPose>(Inactive::Include)) pose->SetEnabled(on);
    for (const Side* side : {&left, &right}) {
        side->tools->SetActive(on);
        LetGo(*side->controller);
    }
    // Forgets earlier sightings, so that in a new headset session each hand rests until its
    // controller is found again.
    leftWasTracked = rightWasTracked = false;

    // The headset's origin can only be chosen once it is running.
    auto& offsetter = Object().Require<CameraOffsetter>();
    offsetter.SetEnabled(on);
    if (on) offsetter.SetRequestedTrackingMode(TrackingMode::Floor);
}

void PlayerRig::RestIdleHands() {
    // A controller that drops out for a moment stays where it was last seen.
    const IXRSystem& system = IXRSystem::Current();
    // Each flag latches: it turns true when the controller is first found and stays so if the
    // controller is lost. Outside a headset `inHeadset` holds both at false, which is why the left
    // hand also rests on the desktop.
    leftWasTracked = inHeadset && (leftWasTracked || system.FindNode(XRNode::LeftHand));
    rightWasTracked = inHeadset && (rightWasTracked || system.FindNode(XRNode::RightHand));

    if (!leftWasTracked) Rest(left);
    if (!inHeadset) {
        const Transform& leader = desktopHand->GetTransform();
        right.controller->GetTransform().SetPose(leader.Position(), leader.Rotation());
    } else if (!rightWasTracked) {
        Rest(right);
    }
}

void PlayerRig::Rest(const Side& side) const {
    const Transform& head = headCamera->GetTransform();
    // The head's right axis stays level when the player looks up or down, whereas its forward axis
    // would lose its horizontal part. With right at (1, 0, 0) and up at (0, 1, 0) the cross
    // product is (0, 0, 1), level and straight ahead. The hands thus turn with the body's heading
    // and do not tilt with the head.
    const Quaternion heading = LookRotation(glm::cross(head.Right(), Axis::Up));
    const Vector3 offset = side.controller->Left() ? LeftHandRest : RightHandRest;
    // Set in world space from the eyes: with the head at 1.6, a resting hand is at 1.1.
    side.controller->GetTransform().SetPose(head.Position() + heading * offset, heading);
}

PlayerRig& AddPlayerRig(Scene& scene, const Vector3& position) {
    PlayerRig* rig = nullptr;
    // The callback captures `rig` by reference and has to run before `AddObject` returns, since
    // the pointer is dereferenced straight after.
    scene.AddObject("Player", [&](SceneObject& root) {
        root.GetTransform().SetPosition(position);
        BuildRig(root);
        rig = &root.Require<PlayerRig>();
    });
    return *rig;
}

}  // namespace Vorn::App
