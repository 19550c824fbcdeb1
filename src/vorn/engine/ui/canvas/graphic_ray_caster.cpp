/*
 * Lists the graphics under a pointer by intersecting its line with the plane of each pointable
 * one. It uses the same list as drawing does, so clipping applies to pointing as well.
 */
#include "vorn/engine/ui/canvas/graphic_ray_caster.h"

#include <algorithm>

#include "vorn/engine/ui/canvas/canvas.h"

namespace Vorn::Engine {
namespace {

constexpr float BorderTolerance = 1e-4F;  // Of a graphic's size: the way through screen space rounds a little.

GraphicHit HitAt(const Transform& element, const Vector2& point, const Camera& camera) {
    const Vector3 position = element.PointToWorld({point, 0});
    // The normal faces the camera, whichever side it is on.
    const bool fromBehind = glm::dot(camera.GetTransform().Position() - position, element.Forward()) > 0;
    return {element.Object(), position, fromBehind ? element.Forward() : -element.Forward()};
}

}  // namespace

void GraphicRayCaster::Raycast(const PointerEvent& event, std::vector<GraphicHit>& results) const {
    const auto& canvas = Object().Require<Canvas>();
    if (!canvas.IsActiveAndEnabled()) return;

    auto graphics = VisibleGraphics(canvas);
    // The list runs from back to front, and results must start with the topmost.
    std::ranges::reverse(graphics);
    for (const auto& [graphic, area, appearance] : graphics) {
        if (!graphic->pointable) continue;
        const Area target = area.Within(appearance.clip.value_or(area)).Grown(area.Size() * BorderTolerance);
        const auto point = canvas.PointOn(graphic->GetTransform(), event.position);
        // A point exists only if there is an event camera, which makes the dereference below
        // valid.
        if (point && target.Contains(*point)) {
            results.push_back(HitAt(graphic->GetTransform(), *point, *canvas.EventCamera()));
        }
    }
}

}  // namespace Vorn::Engine
