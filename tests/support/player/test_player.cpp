/*
 * Drives the player rig by feeding the shared Input and a ScriptedXR service, then running frames
 * through the step callback so that the rig reacts. Whether the rig is in a headset decides the
 * path: pointing and clicking go through the right controller, or otherwise through the mouse.
 * Clicking brings the control's layout up to date, points at it, checks that the visible cursor
 * landed there, and only then presses.
 */
#include "support/player/test_player.h"

#include <gtest/gtest.h>

#include "vorn/engine/ui/controls/control.h"
#include "vorn/xr/pointing/raycaster_presenters.h"
#include "vorn/xr/pointing/xr_ui_canvas.h"

namespace Vorn::Testing {
namespace {

// A service that the world already has is returned untouched, so a headset set up earlier stays
// present.
ScriptedXR& FindOrAddXR() {
    if (auto* xr = World::Current().FindService<ScriptedXR>()) return *xr;
    auto& xr = World::Current().AddService<ScriptedXR>();
    xr.headsetPresent = false;
    return xr;
}

// A positive z keeps out points behind the camera, which could otherwise project into the picture.
// The upper bounds are exclusive: in a picture 200 wide, x = 199.9 is in view and x = 200 is not.
bool IsInView(const Camera& camera, const Vector3& point) {
    const Vector3 pixel = camera.PointToScreen(point);
    const Vector2 size(camera.PictureSize().width, camera.PictureSize().height);
    return pixel.z > 0 && pixel.x >= 0 && pixel.y >= 0 && pixel.x < size.x && pixel.y < size.y;
}

}  // namespace

TestPlayer::TestPlayer(App::PlayerRig& rig, std::function<void()> step)
    : rig(rig), step(std::move(step)), xr(FindOrAddXR()) {}

void TestPlayer::PutOnHeadset() {
    xr.headsetPresent = xr.initialised = xr.displayActive = true;
    if (xr.subsystems.empty()) xr.subsystems.emplace_back();
    xr.Track({.node = XRNode::Head, .position = {0, App::PlayerRig::DesktopEyeHeight, 0}});
    for (const XRNode hand : {XRNode::LeftHand, XRNode::RightHand}) {
        controllers[hand] = xr.ConnectController(hand);
        xr.Track({.node = hand, .position = {hand == XRNode::LeftHand ? -0.2F : 0.2F, 1.3F, 0.2F}});
    }
    step();
    step();
}

void TestPlayer::Click(const SceneObject& control) {
    step();  // A canvas that was only just shown is not pointable yet.
    // The position read next depends on the layout, which may be out of date if the control was
    // changed since the last frame.
    control.Require<Rectangle>().UpdateLayout();
    const Vector3 target = control.GetTransform().Position();
    PointAt(target);
    // A fatal assertion leaves only this function, so no button is pressed after a miss, but the
    // calling test runs on.
    ASSERT_TRUE(IsPointingAt(target)) << "The pointer does not reach \"" << control.name << '"';

    if (rig->IsInHeadset()) {
        SetButton(XRButton::Trigger, true);
        SetButton(XRButton::Trigger, false);
    } else {
        Tap(MouseButton::Left);
    }
}

void TestPlayer::Click(std::string_view name) {
    step();
    for (const Canvas* canvas : XR::XRUICanvas::Canvases()) {
        for (const Control* control : canvas->Object().FindAllInSubtree<Control>()) {
            if (control->Object().name == name) return Click(control->Object());
        }
    }
    ADD_FAILURE() << "No control named \"" << name << "\" is showing";
}

void TestPlayer::PointAt(const Vector3& target) {
    if (rig->IsInHeadset()) {
        // The hand keeps its place and only turns, so a target that is hidden from there stays out
        // of reach.
        const Vector3 hand = rig->right.controller->GetTransform().Position();
        MoveHand(hand, LookRotation(target - hand));
    } else {
        PointMouseAt(target);
    }
}

void TestPlayer::Tap(Input::Button button) {
    for (const bool isDown : {true, false}) {
        Input::Current().FeedButton(button, isDown);
        step();
    }
}

void TestPlayer::SetButton(XRButton button, bool isDown, XRNode hand) {
    Controller(hand).buttons[button] = isDown;
    step();
    step();  // What comes before the controller in a frame sees the change in the next.
}

void TestPlayer::MoveHand(const Vector3& position, const Quaternion& rotation, XRNode hand) {
    const Transform& space = *rig->right.controller->GetTransform().Parent();
    // Tracked poses are relative to the controllers' parent, so the world pose is converted first.
    // If that parent is turned by 90 degrees and the wanted rotation is the same 90 degrees, the
    // tracked rotation is the identity.
    xr.Track(
        {.node = hand, .position = space.PointToLocal(position), .rotation = Inverse(space.Rotation()) * rotation});
    step();
}

void TestPlayer::PointMouseAt(const Vector3& target) {
    const Camera& camera = *rig->headCamera;
    if (!IsInView(camera, target)) {
        // The gaze is split: yaw turns the whole rig, pitch tilts only the camera's parent, and
        // roll is dropped. It is worked out before either turns, as both move the camera.
        const Vector3 gaze = EulerAngles(LookRotation(target - camera.GetTransform().Position()));
        rig->GetTransform().SetRotation(Euler(0, gaze.y, 0));
        camera.GetTransform().Parent()->SetLocalEulerAngles({gaze.x, 0, 0});
    }
    // Projected only now, because turning the view changes the pixel at which the target appears.
    Input::Current().FeedMotion(camera.PointToScreen(target), {});
    step();
}

bool TestPlayer::IsPointingAt(const Vector3& target) const {
    const SceneObject& pointer = rig->IsInHeadset() ? *rig->right.tools : rig->headCamera->Object();
    const Renderer& cursor = *pointer.FindInSubtree<XR::RaycasterCursor>()->renderer;
    return cursor.IsEnabled() && glm::distance(cursor.GetTransform().Position(), target) < 0.005F;
}

}  // namespace Vorn::Testing
