#pragma once

#include "vorn/engine/graphics/renderers/line_renderer.h"
#include "vorn/xr/pointing/ui_raycasters.h"

namespace Vorn::XR {

/// Shows, while it is enabled, what the pointer on the same object hits.
class RaycasterPresenter : public Component {
protected:
    Ref<UIRaycaster> raycaster;

private:
    virtual void OnRaycastHit(const Vector3& point, const Vector3& normal) = 0;
    virtual void OnRaycastMiss() = 0;

    void OnEnable() override;
    void OnDisable() override;
};

/// Lays a renderer on the point that is hit, with its forward axis into the surface, and hides it on a miss.
class RaycasterCursor : public RaycasterPresenter {
public:
    Ref<Renderer> renderer;

private:
    void OnRaycastHit(const Vector3& point, const Vector3& normal) override;
    void OnRaycastMiss() override { renderer->SetEnabled(false); }
};

class XRUIRaycasterCursor final : public RaycasterCursor {};

/// Disables itself with its pointer, and leaves the renderer as it was.
class DesktopRaycasterCursor final : public RaycasterCursor {
private:
    void OnFrame() override;
};

/// Draws its object's line renderer from the object to the point that is hit, and hides it on a miss.
class XRUIRaycasterLine final : public RaycasterPresenter {
private:
    void OnCreate() override;
    void OnRaycastHit(const Vector3& point, const Vector3& normal) override;
    void OnRaycastMiss() override { lineRenderer->SetEnabled(false); }

    Ref<LineRenderer> lineRenderer;
};

}  // namespace Vorn::XR
