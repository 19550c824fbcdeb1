/*
 * Connects visuals to the hit and miss events of the UIRaycaster on the same object. The base
 * class is registered only while enabled and forwards both events to virtual handlers, in which a
 * cursor or a line updates its renderer.
 */
#include "vorn/xr/pointing/raycaster_presenters.h"

namespace Vorn::XR {

void RaycasterPresenter::OnEnable() {
    raycaster = Object().Require<UIRaycaster>();
    raycaster->onRaycastHit.AddListener(this, &RaycasterPresenter::OnRaycastHit);
    raycaster->onRaycastMiss.AddListener(this, &RaycasterPresenter::OnRaycastMiss);
}

void RaycasterPresenter::OnDisable() {
    if (!raycaster) return;
    raycaster->onRaycastHit.RemoveListener(this, &RaycasterPresenter::OnRaycastHit);
    raycaster->onRaycastMiss.RemoveListener(this, &RaycasterPresenter::OnRaycastMiss);
}

void RaycasterCursor::OnRaycastHit(const Vector3& point, const Vector3& normal) {
    renderer->SetEnabled(true);
    // The normal points out of the surface, so it is negated to face the renderer into it.
    renderer->GetTransform().SetPose(point, LookRotation(-normal));
}

void DesktopRaycasterCursor::OnFrame() {
    // Nothing here enables the cursor again when its pointer returns; that is left to whoever
    // enables the pointer.
    if (!raycaster || !raycaster->IsEnabled()) SetEnabled(false);
}

void XRUIRaycasterLine::OnCreate() {
    lineRenderer = Object().Require<LineRenderer>();
}

void XRUIRaycasterLine::OnRaycastHit(const Vector3& point, const Vector3& /*normal*/) {
    lineRenderer->SetEnabled(true);
    // Replaces both ends each time, so the line follows a moving object as well as a moving hit.
    lineRenderer->points = {GetTransform().Position(), point};
}

}  // namespace Vorn::XR
