/*
 * Moves the rig with respect to the head, which may stand away from the rig's root: teleports and
 * turns both allow for that offset. Creation first settles whether this rig may live and only then
 * collects its hands, and the first frame connects the teleport rays. OnFrame polls the hands for
 * turning and flying, and afterwards lets userLocalPosition trail the head in the rig's new pose.
 */
#include "vorn/xr/locomotion/xr_player_controller.h"

#include <fmt/format.h>

#include "vorn/networking/routing/component_lookup.h"
#include "vorn/xr/locomotion/teleport_ray.h"
#include "vorn/xr/locomotion/user_position.h"

namespace Vorn::XR {
namespace {

constexpr Vector3 Level{1, 0, 1};

// Holds the kept rig in the World, where each new rig looks for it.
struct KeptRig final : Service {
    Ref<SceneObject> singleton;
};

}  // namespace

void XRPlayerController::OnTeleport(const Vector3& position) {
    Transform& rig = GetTransform();
    // Skips the trailing, since a point that still lagged would put the head beside the target.
    // With the head 0.5 m along x from the root of an unrotated rig, a target at x = 10 puts the
    // root at 9.5.
    userLocalPosition = FloorPointUnder(headCamera->GetTransform(), rig);
    rig.SetPosition(rig.Position() + position - rig.PointToWorld(userLocalPosition));
}

void XRPlayerController::OnCreate() {
    if (dontDestroyOnLoad && !TryBecomeSingleton()) {
        Object().SetActive(false);
        Object().DestroyNow();
        return;
    }
    // Includes inactive hands, because the list is not gathered again later.
    const auto hands = Object().FindAllInSubtree<HandController>(Inactive::Include);
    handControllers.assign(hands.begin(), hands.end());
}

void XRPlayerController::OnFirstFrame() {
    for (TeleportRay* ray : Object().FindAllInSubtree<TeleportRay>(Inactive::Include)) {
        ray->OnTeleport.AddListener(this, &XRPlayerController::OnTeleport);
    }
}

void XRPlayerController::OnFrame() {
    for (const Ref<HandController>& hand : handControllers) {
        if (!hand) continue;
        if (hand->Right()) Turn(hand->JoystickSwipe);
        if (hand->Left()) Fly(hand->Joystick);
    }
    const Vector3 underHead = FloorPointUnder(headCamera->GetTransform(), GetTransform());
    userLocalPosition = PullTowards(userLocalPosition, underHead, cameraRubberBand, Time::Delta());
}

bool XRPlayerController::TryBecomeSingleton() {
    Ref<SceneObject>& singleton = World::Current().Use<KeptRig>().singleton;
    if (singleton) return false;
    if (Object().Parent()) {
        // It could not be kept across scene loads, so it stays an ordinary rig and leaves the role to one that can.
        Log::Warning(fmt::format("The player rig \"{}\" is not a root object, so it is not kept across scene loads.",
                                 Object().name));
        // True means that the rig may live, not that it holds the role.
        return true;
    }
    singleton = Object();
    World::Current().KeepAcrossLoads(Object());
    return true;
}

void XRPlayerController::Turn(const SwipeEvent& swipe) {
    // Trigger lasts for one update of the swipe, so holding the stick over does not keep turning
    // the rig.
    if (!swipe.Trigger) return;
    const float angle = swipe.Value < 0 ? -SnapAngle : SnapAngle;
    // Turning about the head keeps the player's viewpoint in place; turning about the root would
    // swing it sideways.
    GetTransform().RotateAround(headCamera->GetTransform().Position(), Axis::Up, angle);
}

void XRPlayerController::Fly(const Vector2& joystick) {
    if (glm::length(joystick) <= joystickDeadzone) return;
    const Vector2 stick = Normalized(joystick);
    // Height is dropped before normalizing, so looking up or down does not slow the flight, and
    // the rig keeps its height.
    const Vector3 heading = Normalized(headCamera->GetTransform().DirectionToWorld({stick.x, 0, stick.y}) * Level);
    GetTransform().SetPosition(GetTransform().Position() + heading * joystickFlySpeed * Time::Delta());
}

}  // namespace Vorn::XR
