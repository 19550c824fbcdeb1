/*
 * Gives the hand tests a scripted headset, controller, mouse and keyboard, and turns each input
 * into frames. MoveHand, Set and Tap step the world before they return, so components have already
 * reacted; PutMouseOn only feeds the motion, which waits for the next step.
 */
#pragma once

#include "support/world_test.h"
#include "support/xr/scripted_xr.h"
#include "vorn/engine/graphics/view/camera.h"
#include "vorn/engine/input/input.h"
#include "vorn/engine/physics/physics.h"
#include "vorn/xr/hands/hand_controller.h"

namespace Vorn::Testing {

/// A rig with a head at a height of 1.5 m and a right hand, whose controller is connected.
class HandTest : public WorldTest {
protected:
    HandTest() {
        xr.initialised = true;
        head.GetTransform().SetLocalPosition({0, 1.5F, 0});
    }

    XR::HandController& AddHand(XRNode node) {
        SceneObject& object = rig.AddChild("Hand");
        object.Add<TrackedPose>().source = node;
        return object.Add<XR::HandController>();
    }

    SceneObject& AddBox(std::string name, const Vector3& position, const Vector3& size = Vector3(0.2F)) {
        SceneObject& box = AddObject(std::move(name));
        box.GetTransform().SetPosition(position);
        box.Add<BoxCollider>().size = size;
        return box;
    }

    void MoveHand(const Vector3& position, const Quaternion& rotation = {}) {
        xr.Track({.node = XRNode::RightHand, .position = position, .rotation = rotation});
        Step();
    }

    void Set(XRButton button, bool isDown) {
        device.buttons[button] = isDown;
        Step();
    }

    void Set(Input::Button button, bool isDown) {
        input.FeedButton(button, isDown);
        Step();
    }

    // Press and release fall into separate frames, so a component sees both edges.
    void Tap(Input::Button button) {
        Set(button, true);
        Set(button, false);
    }

    // Uses the head's pose at the time of the call, so turn the head first.
    void PutMouseOn(const Vector3& point) { input.FeedMotion(head.PointToScreen(point), {}); }

    // Declaration order matters from here on: the device needs `xr`, and the head and the hand are
    // added under `rig`.
    ScriptedXR& xr = world.AddService<ScriptedXR>();
    ScriptedXRDevice& device = xr.ConnectController(XRNode::RightHand);
    Input& input = Input::Current();
    SceneObject& rig = AddObject("Rig");
    Camera& head = rig.AddChild("Head").Add<Camera>();
    XR::HandController& hand = AddHand(XRNode::RightHand);
};

}  // namespace Vorn::Testing
