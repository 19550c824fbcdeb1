/*
 * Lets a mouse stand in for a tracked hand: the middle button grasps, the wheel moves the hand and
 * the left button uses. Each component polls the input once a frame, finds its target by a ray
 * through the mouse and passes the `DesktopHand` of its own object to it. Both clear their record
 * of the target before they notify it, so one grasp or use is ended at most once.
 */
#include "vorn/xr/grasping/desktop_interaction.h"

#include <cmath>

#include "vorn/engine/input/input.h"
#include "vorn/xr/geometry/query.h"
#include "vorn/xr/hands/mouse_ray.h"

namespace Vorn::XR {

void GraspableObjectDesktopGrasper::UpdateGrasp() {
    const Camera* camera = FindCamera(mainCamera);
    if (!camera) return;

    const Input& input = Input::Current();
    const bool clicked = input.WentDown(MouseButton::Middle);
    // Letting go comes before grasping, so one click can swap objects. A held object that was
    // destroyed also ends the grasp, which brings the hand back.
    if (grasped && (clicked || !*grasped)) LetGo();
    if (clicked) GraspUnderMouse(*camera);
    Scroll(input.ScrollDelta().y);
    if (grasped) FollowView();
}

float GraspableObjectDesktopGrasper::GetProjectedHeight(const Vector3& position) const {
    const Camera* camera = FindCamera(mainCamera);
    if (!camera) return 0;
    const Transform& eye = camera->GetTransform();
    // The vertical starts at height 0 and ignores `position.y`, so raising the hand does not
    // change its own result. From an eye at height 2, looking 45 degrees up at a vertical 5 ahead,
    // the height is 7.
    const Ray vertical({position.x, 0, position.z}, Axis::Up);
    return Geometry::Query::ClosestPointRayRay(vertical, {eye.Position(), eye.Forward()}).start.y;
}

void GraspableObjectDesktopGrasper::OnCreate() {
    hand = Object().Require<DesktopHand>();
}

void GraspableObjectDesktopGrasper::OnFirstFrame() {
    startingPosition = GetTransform().LocalPosition();
}

void GraspableObjectDesktopGrasper::OnDisable() {
    if (grasped) LetGo();
}

void GraspableObjectDesktopGrasper::LetGo() {
    // An empty handle skips the release, but the hand still returns. The release comes first,
    // while the hand is where it held the object.
    if (const auto held = std::exchange(grasped, std::nullopt).value_or(nullptr)) held->Release(*hand);
    GetTransform().SetLocalPosition(startingPosition);
}

void GraspableObjectDesktopGrasper::GraspUnderMouse(const Camera& camera) {
    const auto hit = CastMouseRay(camera);
    auto* graspable = hit ? hit->collider->Object().FindInAncestors<IGraspable>() : nullptr;
    if (!graspable) return;

    grasped = graspable;
    hand->MoveTo(hit->point);
    // The baseline for `FollowView`, which adds only changes; a stale one would make the hand jump
    // in this very frame.
    previousProjectedHeight = GetProjectedHeight(hit->point);
    graspable->Grasp(*hand);
}

void GraspableObjectDesktopGrasper::Scroll(float notches) {
    constexpr float LeastScroll = 0.01F;
    if (std::abs(notches) <= LeastScroll) return;
    const Vector3 position = GetTransform().LocalPosition();
    // The step grows with the offset: at 2 from the start and a scale of 0.1, one notch forward
    // leads to 2.2. At the starting point the wheel has no effect.
    GetTransform().SetLocalPosition(position + (position - startingPosition) * notches * scrollScale);
}

void GraspableObjectDesktopGrasper::FollowView() {
    Transform& transform = GetTransform();
    const float height = GetProjectedHeight(transform.Position());
    const float rise = height - std::exchange(previousProjectedHeight, height);
    transform.SetLocalPosition(transform.LocalPosition() + Axis::Up * rise);
}

void UseableObjectDesktopUser::TestUse() {
    const Input& input = Input::Current();
    const bool pressed = input.WentDown(MouseButton::Left);

    // A new press also ends the last use: the release may have come in the same frame.
    if (pressed || !input.IsHeld(MouseButton::Left)) EndUse();
    // Only a new use needs a camera; the line above ends one without it.
    if (const Camera* camera = FindCamera(mainCamera); camera && pressed) UseUnderMouse(*camera);
}

void UseableObjectDesktopUser::OnCreate() {
    hand = Object().Require<DesktopHand>();
}

void UseableObjectDesktopUser::EndUse() {
    if (const auto ended = std::exchange(used, nullptr)) ended->UnUse(*hand);
}

void UseableObjectDesktopUser::UseUnderMouse(const Camera& camera) {
    const auto hit = CastMouseRay(camera);
    if (!hit) return;
    const SceneObject& object = hit->collider->Object();
    used = object.FindInAncestors<IUseable>();
    if (!used) return;
    Log::Info("Using " + object.name);
    used->Use(*hand);
}

}  // namespace Vorn::XR
