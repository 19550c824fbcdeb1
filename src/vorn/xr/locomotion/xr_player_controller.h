#pragma once

#include "vorn/engine/core/math/curve.h"
#include "vorn/engine/graphics/view/camera.h"
#include "vorn/xr/hands/hand_controller.h"

namespace Vorn::XR {

/// Moves the player's rig, on whose root it sits: the right stick turns it in snaps, the left stick flies it, and the
/// teleport rays below it take it to their targets.
class XRPlayerController final : public Component {
public:
    static constexpr float SnapAngle = 45;

    /// Makes this the one rig, kept across scene loads. If there is such a rig already, this one destroys itself. A rig
    /// below another object cannot be kept, and stays an ordinary one without taking the role.
    bool dontDestroyOnLoad = true;
    float joystickDeadzone = 0.1F;
    float joystickFlySpeed = 1.2F;  ///< In metres a second, however far the stick is pushed.
    Ref<Camera> headCamera;
    Ref<Transform> cameraContainer;  ///< Has no effect.
    Curve cameraRubberBand;  ///< From the metres that `UserLocalPosition` lags, to the share made up in a second.

    /// A point of the rig's floor, in the rig's space, that trails the head. A teleport puts it right under the head.
    const Vector3& UserLocalPosition() const { return userLocalPosition; }

    /// Those that were on the rig when it was created.
    const std::vector<Ref<HandController>>& HandControllers() const { return handControllers; }

    /// Moves the rig so that the point of its floor under the head lands on `position`.
    void OnTeleport(const Vector3& position);

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    bool TryBecomeSingleton();
    void Turn(const SwipeEvent& swipe);
    void Fly(const Vector2& joystick);

    std::vector<Ref<HandController>> handControllers;
    Vector3 userLocalPosition;
};

}  // namespace Vorn::XR
