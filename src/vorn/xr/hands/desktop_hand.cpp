/*
 * Drives a hand by mouse and keyboard and derives its velocity from how far it moved. Frames turn
 * and aim the hand, while physics steps measure it, both against values remembered from the time
 * before. Whoever moves the hand without wanting a velocity must go through `MoveTo`, which resets
 * that memory.
 */
#include "vorn/xr/hands/desktop_hand.h"

#include "vorn/engine/input/input.h"
#include "vorn/xr/hands/mouse_ray.h"

namespace Vorn::XR {
namespace {

constexpr float AimDistanceInEmptySpace = 10;

bool IsEitherHeld(KeyCode left, KeyCode right) {
    return Input::Current().IsHeld(left) || Input::Current().IsHeld(right);
}

}  // namespace

void DesktopHand::MoveTo(const Vector3& position) {
    GetTransform().SetPosition(position);
    previousPosition = position;
    velocity = {};
}

void DesktopHand::OnFirstFrame() {
    previousPosition = GetTransform().Position();
    previousMousePosition = Input::Current().MousePosition();
}

void DesktopHand::OnPhysicsStep() {
    const Vector3 position = GetTransform().Position();
    velocity = (position - std::exchange(previousPosition, position)) / Time::PhysicsStep;
}

void DesktopHand::OnFrame() {
    using enum KeyCode;
    const Vector2 mouse = Input::Current().MousePosition();
    // Updated even without Shift, so that pressing it does not apply all the movement made before.
    const Vector2 delta = mouse - std::exchange(previousMousePosition, mouse);
    if (IsEitherHeld(LeftShift, RightShift)) GetTransform().Rotate(Euler(-delta.y, delta.x, 0));
    // Comes after the turn, so aiming decides the direction when both keys are held.
    if (IsEitherHeld(LeftControl, RightControl)) AimAtMouse();
    primaryButtonPress.Update(IsEitherHeld(LeftAlt, RightAlt));
}

void DesktopHand::AimAtMouse() {
    const Camera* camera = FindCamera(mainCamera);
    if (!camera) return;
    const auto hit = CastMouseRay(*camera, Layers::All);
    GetTransform().LookAt(hit ? hit->point : MouseRay(*camera).PointAt(AimDistanceInEmptySpace));
}

}  // namespace Vorn::XR
