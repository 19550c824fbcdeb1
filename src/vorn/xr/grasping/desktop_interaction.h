#pragma once

#include "vorn/xr/grasping/graspable.h"
#include "vorn/xr/grasping/useable.h"
#include "vorn/xr/hands/desktop_hand.h"

// Both components go on the object of a `DesktopHand`, and let go when they are disabled.

namespace Vorn::XR {

/// A middle click lets go of what is held and takes the hand to the graspable under the mouse. The wheel pushes and
/// pulls the hand, and what it holds rises and falls with the view.
class GraspableObjectDesktopGrasper final : public Component {
public:
    Ref<Camera> mainCamera;    ///< When empty, the scene's main camera.
    float scrollScale = 0.1F;  ///< The share of its distance from its starting point that a notch moves the hand.

    /// The per-frame step.
    void UpdateGrasp();

    /// The height, never below 0, at which the camera's forward ray passes closest to the vertical through `position`.
    float GetProjectedHeight(const Vector3& position) const;

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override { UpdateGrasp(); }
    void OnDisable() override;

    void LetGo();
    void GraspUnderMouse(const Camera& camera);
    void Scroll(float notches);
    void FollowView();

    Ref<DesktopHand> hand;
    std::optional<Ref<IGraspable>> grasped;  ///< An empty handle in it is something that was destroyed while held.
    Vector3 startingPosition;
    float previousProjectedHeight = 0;
};

/// Uses the useable under the mouse for as long as the left button is held.
class UseableObjectDesktopUser final : public Component {
public:
    Ref<Camera> mainCamera;  ///< When empty, the scene's main camera.

    /// The per-frame step.
    void TestUse();

private:
    void OnCreate() override;
    void OnFrame() override { TestUse(); }
    void OnDisable() override { EndUse(); }

    void EndUse();
    void UseUnderMouse(const Camera& camera);

    Ref<DesktopHand> hand;
    Ref<IUseable> used;
};

}  // namespace Vorn::XR
