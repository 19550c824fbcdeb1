/*
 * Rebuilds a ribbon of quads through the points for each viewpoint, turned to face the eye. Emit
 * asks Edges for a pair of vertices at each point and joins neighbouring pairs. The draw points to
 * the one ribbon, so it must be used before the next Emit rewrites it.
 */
#include "vorn/engine/graphics/renderers/line_renderer.h"

#include "vorn/engine/core/scene/transform.h"

namespace Vorn::Engine {

LineRenderer::LineRenderer() {
    material = MakeMaterial({.shading = Shading::Unlit, .blending = Blending::Alpha, .twoSided = true});
    castsShadows = false;
}

void LineRenderer::Emit(const Viewpoint& viewpoint, std::vector<Draw>& draws) {
    if (points.size() < 2) return;
    const Vector3 eye = viewpoint.Position();
    MeshData& data = ribbon.Edit();
    data.Clear();
    auto from = Edges(0, eye);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const auto to = Edges(i, eye);
        data.AddQuad(from[0], to[0], to[1], from[1]);
        // Neighbouring quads share this edge, so bends leave no gaps.
        from = to;
    }
    draws.push_back({&ribbon, material.get()});
}

Vector3 LineRenderer::WorldPoint(std::size_t index) const {
    return worldSpace ? points[index] : GetTransform().PointToWorld(points[index]);
}

std::array<Vertex, 2> LineRenderer::Edges(std::size_t index, const Vector3& eye) const {
    const std::size_t last = points.size() - 1;
    const float along = static_cast<float>(index) / static_cast<float>(last);
    const Vector3 point = WorldPoint(index);
    // An inner point takes its direction from both neighbours, an end point from its only one.
    const Vector3 tangent = Normalized(WorldPoint(std::min(index + 1, last)) - WorldPoint(index > 0 ? index - 1 : 0));
    const Vector3 normal = Normalized(eye - point);
    const Vector3 right = Normalized(glm::cross(normal, tangent)) * Lerp(startWidth, endWidth, along) / 2.0F;
    const Color color = Lerp(startColor, endColor, along);
    return {Vertex{point - right, normal, {along, 1}, color}, Vertex{point + right, normal, {along, 0}, color}};
}

}  // namespace Vorn::Engine
