/*
 * Walks and turns the rig with mouse and keyboard until a headset takes over. A frame applies the
 * mouse, then the keys, and then looks for a headset, while the physics step separately lets
 * userLocalPosition trail the head. Yaw turns the rig's root and pitch only cameraContainer, so
 * looking up or down never tilts the rig.
 */
#include "vorn/xr/locomotion/desktop_player_controller.h"

#include <algorithm>

#include "vorn/engine/input/input.h"
#include "vorn/engine/xr/xr_system.h"
#include "vorn/xr/locomotion/user_position.h"

namespace Vorn::XR {
namespace {

float KeyAxis(KeyCode negative, KeyCode positive) {
    const Input& input = Input::Current();
    return (input.IsHeld(positive) ? 1.F : 0.F) - (input.IsHeld(negative) ? 1.F : 0.F);
}

}  // namespace

void DesktopPlayerController::OnMouse() {
    Input& input = Input::Current();
    const bool looking = input.IsHeld(MouseButton::Right);
    input.SetCursorLocked(looking);
    if (!looking) return;

    // At the default speed, an axis of 0.5 over 0.02 s turns by 3.6 degrees.
    const Vector2 turn = input.MouseAxes() * Time::Delta() * rotationSpeed;
    GetTransform().SetLocalEulerAngles(GetTransform().LocalEulerAngles() + Axis::Up * turn.x);

    Vector3 head = cameraContainer->LocalEulerAngles();
    head.x = LimitPitch(head.x - turn.y);
    cameraContainer->SetLocalEulerAngles(head);
}

void DesktopPlayerController::OnKeys() {
    const Vector3 keys(KeyAxis(KeyCode::A, KeyCode::D), 0, KeyAxis(KeyCode::S, KeyCode::W));
    // Normalizing first keeps W and D together from being faster than W alone.
    Vector3 step = headCamera->GetTransform().DirectionToWorld(Normalized(keys) * movementSpeed * Time::Delta());
    // A pitched head gives the step a vertical part, which would lift or sink the rig.
    step.y = 0;
    GetTransform().SetPosition(GetTransform().Position() + step);
}

void DesktopPlayerController::OnPhysicsStep() {
    const Vector3 underHead = FloorPointUnder(headCamera->GetTransform(), GetTransform());
    userLocalPosition = PullTowards(userLocalPosition, underHead, cameraRubberBand, Time::PhysicsStep);
}

void DesktopPlayerController::OnFrame() {
    OnMouse();
    OnKeys();

    // Last, so that this frame's mouse movement cannot leave the headset's horizon tilted for good.
    if (IXRSystem::Current().IsDisplayActive()) {
        SetEnabled(false);
        GetTransform().SetLocalRotation({});
        cameraContainer->SetLocalRotation({});
    }
}

void DesktopPlayerController::OnDisable() {
    // OnMouse no longer runs once this is disabled, so a cursor locked at that moment would stay
    // locked.
    Input::Current().SetCursorLocked(false);
}

float DesktopPlayerController::LimitPitch(float pitch) const {
    // Euler angles may come back as 350 for -10. DeltaAngle makes that -10 again, whereas a plain
    // clamp would turn it into 40.
    return std::max(minHeadPitch, std::min(DeltaAngle(0, pitch), maxHeadPitch));
}

}  // namespace Vorn::XR
