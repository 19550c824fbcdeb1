/*
 * Finds the nearest canvas element on a pointer's ray and turns changes in it and in the button
 * into pointer events. PerformRaycast runs first and keeps eventData.entered up to date;
 * CheckInput then applies the button to that element, so the order decides who gets the press.
 * Subclasses supply the ray, the screen position and the button, while eventData carries the
 * entered and pressed elements from frame to frame.
 */
#include "vorn/xr/pointing/ui_raycasters.h"

#include "vorn/engine/input/input.h"
#include "vorn/engine/ui/canvas/graphic_ray_caster.h"
#include "vorn/xr/hands/mouse_ray.h"
#include "vorn/xr/pointing/xr_ui_canvas.h"

namespace Vorn::XR {
namespace {

/// Whether the ray meets the rectangle, from either side, nearer than `distance`; if so, that is lowered to it.
bool RayIntersectsRectTransform(Rectangle& rectangle, const Ray& ray, float& distance) {
    const auto corners = rectangle.WorldCorners();
    const auto along = Plane(corners[0], corners[1], corners[2]).Raycast(ray);
    if (!along || *along >= distance) return false;

    // Each call checks the two sides that meet at a corner, so opposite corners 0 and 2 cover all
    // four. In a unit square with corners (0,0), (0,1), (1,1) and (1,0), the point (1.5,0.5)
    // passes at corner 0 but fails at corner 2, where one product is -0.5.
    const auto isBetweenEdgesAt = [&](const Vector3& corner) {
        const Vector3 offset = ray.PointAt(*along) - corner;
        return glm::dot(offset, corners[1] - corner) >= 0 && glm::dot(offset, corners[3] - corner) >= 0;
    };
    if (!isBetweenEdgesAt(corners[0]) || !isBetweenEdgesAt(corners[2])) return false;
    distance = *along;
    return true;
}

}  // namespace

void UIRaycaster::OnFrame() {
    PerformRaycast();
    CheckInput();
}

std::optional<GraphicHit> UIRaycaster::FindElement() {
    const Ray ray = PointerRay();
    const auto obstacle = Physics::Current().Raycast(ray, Physics::Unlimited, {.triggers = Triggers::Ignore});
    // Starts at the first solid collider, so canvases at or behind it are rejected.
    float distance = obstacle ? obstacle->distance : Physics::Unlimited;

    std::optional<GraphicHit> element;
    for (const Canvas* canvas : XRUICanvas::Canvases()) {
        const Camera* camera = canvas->EventCamera();
        // A canvas that is met lowers the distance, so a later element replaces an earlier one
        // only from a nearer canvas.
        if (!camera || !RayIntersectsRectTransform(canvas->GetRectangle(), ray, distance)) continue;
        // Set before the cast below, which is given eventData.
        eventData.position = ScreenPosition(*camera, ray.PointAt(distance));
        // Emptied for each canvas, so that the front result belongs to this one.
        raycastResults.clear();
        canvas->Object().Require<GraphicRayCaster>().Raycast(eventData, raycastResults);
        if (!raycastResults.empty()) element = raycastResults.front();
    }
    return element;
}

void UIRaycaster::PerformRaycast() {
    const auto element = FindElement();
    if (!element) {
        LookAway();
        onRaycastMiss.Raise();
        return;
    }

    onRaycastHit.Raise(element->position, element->normal);
    // The hit is raised in every frame for the visuals, but Enter is sent only when the element
    // changes.
    if (element->object == eventData.entered) return;
    // The old element gets its Exit before the new one gets its Enter.
    LookAway();
    eventData.entered = element->object;
    eventData.hit = *element;
    SendPointerEvent(eventData.entered, PointerAction::Enter, eventData);
}

void UIRaycaster::CheckInput() {
    if (!eventData.entered) return;

    if (IsPressed()) {
        eventData.pressHit = eventData.hit;
        eventData.pressPosition = eventData.position;
        // Repeated while the button is held, so dragging onto another element moves the press
        // there.
        eventData.pressed = eventData.entered;
        SendPointerEvent(eventData.entered, PointerAction::Down, eventData);
    } else if (eventData.pressed) {
        SendPointerEvent(eventData.pressed, PointerAction::Up, eventData);
        // They differ if the button was let go off the elements: press A, release over nothing,
        // then enter B, and A gets the Up but nobody a Click.
        if (eventData.pressed == eventData.entered)
            SendPointerEvent(eventData.entered, PointerAction::Click, eventData);
        eventData.pressed = nullptr;
    }
}

// Clears entered only after the event that is addressed to it. The pressed element is kept, so
// that it can still get its Up.
void UIRaycaster::LookAway() {
    SendPointerEvent(eventData.entered, PointerAction::Exit, eventData);
    eventData.entered = nullptr;
}

void XRUIRaycaster::OnCreate() {
    controller = Object().FindInAncestors<HandController>();
}

Ray XRUIRaycaster::PointerRay() const {
    return {GetTransform().Position(), GetTransform().Forward()};
}

Vector2 XRUIRaycaster::ScreenPosition(const Camera& eventCamera, const Vector3& point) const {
    return eventCamera.PointToScreen(point);
}

void DesktopUIRaycaster::OnCreate() {
    mainCamera = Object().Require<Camera>();
}

void DesktopUIRaycaster::OnFrame() {
    UIRaycaster::OnFrame();
    // Checked after the base step. The other way round, that step would still run once disabled
    // and could enter an element again.
    if (IXRSystem::Current().IsDisplayActive()) SetEnabled(false);
}

Ray DesktopUIRaycaster::PointerRay() const {
    return MouseRay(*mainCamera);
}

Vector2 DesktopUIRaycaster::ScreenPosition(const Camera& /*eventCamera*/, const Vector3& /*point*/) const {
    // The mouse position is already in screen pixels, and the ray was built from it, so nothing is
    // projected back.
    return Input::Current().MousePosition();
}

bool DesktopUIRaycaster::IsPressed() const {
    return Input::Current().IsHeld(MouseButton::Left);
}

}  // namespace Vorn::XR
