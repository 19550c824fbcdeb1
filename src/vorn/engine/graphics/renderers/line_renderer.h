#pragma once

#include "vorn/engine/graphics/renderers/renderer.h"

namespace Vorn::Engine {

/// Draws a ribbon through its points that always faces the viewer. Its material starts as unlit, blended white.
class LineRenderer final : public Renderer {
public:
    std::vector<Vector3> points;
    bool worldSpace = true;  ///< When false, the points are local to the object.
    float startWidth = 0.01F;
    float endWidth = 0.01F;
    Color startColor;
    Color endColor;

    LineRenderer();

    void Emit(const Viewpoint& viewpoint, std::vector<Draw>& draws) override;

private:
    Vector3 WorldPoint(std::size_t index) const;

    /// The ribbon's left and right edge at a point.
    std::array<Vertex, 2> Edges(std::size_t index, const Vector3& eye) const;

    Mesh ribbon;
};

}  // namespace Vorn::Engine
