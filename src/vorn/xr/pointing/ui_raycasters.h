#pragma once

#include "vorn/engine/ui/canvas/canvas.h"
#include "vorn/engine/ui/canvas/pointer.h"
#include "vorn/xr/hands/hand_controller.h"

namespace Vorn::XR {

/// Turns a ray and a button into pointer events on the canvases that carry an `XRUICanvas`. Solid colliders block it.
///
/// The element pointed at gets a down in every frame in which the button is held, then an up and a click. The button
/// is not looked at while nothing is pointed at, so a release there counts only when the next element is entered.
class UIRaycaster : public Component {
public:
    // One of these is raised in every frame.
    Event<const Vector3&, const Vector3&> onRaycastHit;  ///< With the point and the normal.
    Event<> onRaycastMiss;

protected:
    void OnFrame() override;

private:
    virtual Ray PointerRay() const = 0;
    /// The pointer's position in the pixels of the event camera, given the point at which it meets a canvas.
    virtual Vector2 ScreenPosition(const Camera& eventCamera, const Vector3& point) const = 0;
    virtual bool IsPressed() const = 0;

    void OnDisable() override { LookAway(); }

    std::optional<GraphicHit> FindElement();
    void PerformRaycast();
    void CheckInput();
    void LookAway();

    PointerEvent eventData;
    std::vector<GraphicHit> raycastResults;
};

/// Points along its object's forward axis, and presses with the trigger of the `HandController` at or above it.
class XRUIRaycaster final : public UIRaycaster {
private:
    void OnCreate() override;

    Ray PointerRay() const override;
    Vector2 ScreenPosition(const Camera& eventCamera, const Vector3& point) const override;
    bool IsPressed() const override { return controller->TriggerState; }

    Ref<HandController> controller;
};

/// Points with the mouse through the camera of its object, and presses with the left button. Once a headset is active
/// it disables itself.
class DesktopUIRaycaster final : public UIRaycaster {
private:
    void OnCreate() override;
    void OnFrame() override;

    Ray PointerRay() const override;
    Vector2 ScreenPosition(const Camera& eventCamera, const Vector3& point) const override;
    bool IsPressed() const override;

    Ref<Camera> mainCamera;
};

}  // namespace Vorn::XR
