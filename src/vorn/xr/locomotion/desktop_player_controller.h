#pragma once

#include "vorn/engine/core/core.h"
#include "vorn/engine/core/math/curve.h"
#include "vorn/engine/graphics/view/camera.h"

namespace Vorn::XR {

/// Moves the player's rig, on whose root it sits: the mouse looks around while its right button is held, and W, A, S
/// and D walk. Once a headset is active it straightens the rig and disables itself.
class DesktopPlayerController final : public Component {
public:
    Ref<Camera> headCamera;
    Ref<Transform> cameraContainer;  ///< Carries the head's pitch.
    Curve cameraRubberBand;     ///< From the metres that `UserLocalPosition` lags, to the share made up in a second.
    float movementSpeed = 2;    ///< In metres a second.
    float rotationSpeed = 360;  ///< In degrees a second for each unit of a mouse axis.
    float maxHeadPitch = 40;
    float minHeadPitch = -40;

    /// A point of the rig's floor, in the rig's space, that trails the head.
    const Vector3& UserLocalPosition() const { return userLocalPosition; }

    // The two halves of the per-frame step.
    void OnMouse();
    void OnKeys();

private:
    void OnPhysicsStep() override;
    void OnFrame() override;
    void OnDisable() override;

    float LimitPitch(float pitch) const;

    Vector3 userLocalPosition;
};

}  // namespace Vorn::XR
