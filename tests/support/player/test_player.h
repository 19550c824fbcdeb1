#pragma once

#include "apps/vorn/player/player_rig.h"
#include "support/xr/scripted_xr.h"
#include "vorn/engine/input/input.h"

namespace Vorn::Testing {

/// Works the application's player rig as a person does: only through the mouse, the keys and a scripted headset.
///
///     TestPlayer player{App::AddPlayerRig(world.ActiveScene()), [this] { Step(); }};
///     player.Click("Join");
///
/// Each action runs the frames that it takes.
class TestPlayer {
public:
    /// `step` runs one frame. The world gets a scripted XR system, without a headset, if it has none.
    TestPlayer(App::PlayerRig& rig, std::function<void()> step);

    App::PlayerRig& Rig() const { return *rig; }

    /// Switches the rig to a headset with two controllers, worn by someone who stands at the origin of its floor.
    void PutOnHeadset();
    ScriptedXR& Headset() const { return xr; }
    /// Throws before the headset is on.
    ScriptedXRDevice& Controller(XRNode hand = XRNode::RightHand) const { return *controllers.at(hand); }

    /// Clicks a control with the mouse or, once the headset is on, with the right controller's ray. The test fails if
    /// the pointer does not reach it.
    void Click(const SceneObject& control);
    /// The same for the first control of that name that shows on a pointable canvas.
    void Click(std::string_view name);

    /// Puts the mouse, or the right controller's ray, on a point of the world. The player turns to what is out of view.
    void PointAt(const Vector3& target);

    /// Presses and releases a key or a mouse button.
    void Tap(Input::Button button);
    /// Presses or releases a controller's button.
    void SetButton(XRButton button, bool isDown, XRNode hand = XRNode::RightHand);
    /// Holds a controller at a pose in the world.
    void MoveHand(const Vector3& position, const Quaternion& rotation = {}, XRNode hand = XRNode::RightHand);

private:
    void PointMouseAt(const Vector3& target);
    bool IsPointingAt(const Vector3& target) const;

    Ref<App::PlayerRig> rig;
    std::function<void()> step;
    ScriptedXR& xr;
    std::map<XRNode, Ref<ScriptedXRDevice>> controllers;
};

}  // namespace Vorn::Testing
