#pragma once

#include "vorn/engine/graphics/view/camera.h"
#include "vorn/xr/hands/hand.h"
#include "vorn/xr/hands/hand_events.h"

namespace Vorn::XR {

/// The hand of one who has a mouse and a keyboard. The mouse turns it while Shift is held and aims it while Ctrl is;
/// Alt is its primary button.
class DesktopHand final : public Hand, public IPrimaryButtonProvider {
public:
    Ref<Camera> mainCamera;  ///< When empty, the scene's main camera.

    ButtonEvent& PrimaryButtonPress() override { return primaryButtonPress; }

    /// Jumps to a world position, without the jump counting as velocity.
    void MoveTo(const Vector3& position);

private:
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnFrame() override;

    void AimAtMouse();

    ButtonEvent primaryButtonPress;
    Vector3 previousPosition;
    Vector2 previousMousePosition;
};

}  // namespace Vorn::XR
