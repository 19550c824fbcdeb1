#pragma once

#include <functional>
#include <vector>

#include "vorn/engine/core/math/math.h"

namespace Vorn::Engine {

/// A flat shape, put together from strokes and fills, that knows how far any point is from its edge.
class Figure {
public:
    using Path = std::vector<Vector2>;

    /// Strokes have this width, and round ends and joints.
    explicit Figure(float strokeWidth = 2) : halfStroke(strokeWidth / 2) {}

    /// A stroke through the points.
    Figure& Line(Path points);
    /// The same, and back to the first point.
    Figure& Loop(Path points);
    Figure& Circle(const Vector2& center, float radius);
    /// Counter-clockwise, in degrees from the x axis.
    Figure& Arc(const Vector2& center, float radius, float from, float to);
    /// The same on an ellipse.
    Figure& Arc(const Vector2& center, const Vector2& radii, float from, float to);

    Figure& Disc(const Vector2& center, float radius);
    Figure& Polygon(Path corners) { return Polygons({std::move(corners)}); }
    /// Filled together, so that one which runs the other way round makes a hole.
    Figure& Polygons(std::vector<Path> contours);

    /// Negative inside, and infinite for an empty figure.
    float Distance(const Vector2& point) const;

private:
    float halfStroke;
    std::vector<std::function<float(const Vector2&)>> pieces;
};

}  // namespace Vorn::Engine
