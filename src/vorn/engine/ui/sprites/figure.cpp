/*
 * Builds a shape as a list of distance functions and answers `Distance` with the smallest result,
 * so the pieces merge into a union. Strokes measure to their centre line and subtract half the
 * width; filled contours measure to their edge and take the sign from the winding. Arcs become
 * straight segments, while circles and discs are computed directly.
 */
#include "vorn/engine/ui/sprites/figure.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vorn::Engine {
namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();

// A path of fewer than two points has no segments and stays infinitely far away.
float SquaredDistance(const Figure::Path& path, const Vector2& point) {
    float nearest = Infinity;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const float alongX = path[i].x - path[i - 1].x;
        const float alongY = path[i].y - path[i - 1].y;
        const float x = point.x - path[i - 1].x;
        const float y = point.y - path[i - 1].y;
        const float squaredLength = alongX * alongX + alongY * alongY;
        // Clamping keeps the nearest point on the segment, which rounds the ends of strokes. From
        // (0, 0) to (4, 0), the point (6, 1) gives t = 1.5, held to 1, and a squared distance of 4
        // + 1 = 5. A segment of no length uses its start.
        const float t = squaredLength > 0 ? std::clamp((x * alongX + y * alongY) / squaredLength, 0.0F, 1.0F) : 0;
        const float awayX = x - alongX * t;
        const float awayY = y - alongY * t;
        nearest = std::min(nearest, awayX * awayX + awayY * awayY);
    }
    return nearest;
}

/// How often a closed path runs round the point.
int Winding(const Figure::Path& path, const Vector2& point) {
    int turns = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Vector2& a = path[i - 1];
        const Vector2& b = path[i];
        // Counting a corner on the point's level as below it makes a ray through a shared corner
        // count once. Level edges are skipped too, so the division below never meets zero.
        if ((a.y <= point.y) == (b.y <= point.y)) continue;
        // Only crossings to the right of the point count: +1 for an edge going up, -1 for one
        // going down.
        if (a.x + (b.x - a.x) * (point.y - a.y) / (b.y - a.y) > point.x) turns += b.y > a.y ? 1 : -1;
    }
    return turns;
}

void Close(Figure::Path& path) {
    if (!path.empty()) path.push_back(path.front());
}

}  // namespace

Figure& Figure::Line(Path points) {
    pieces.emplace_back([path = std::move(points), reach = halfStroke](const Vector2& point) {
        return std::sqrt(SquaredDistance(path, point)) - reach;
    });
    return *this;
}

Figure& Figure::Loop(Path points) {
    Close(points);
    return Line(std::move(points));
}

Figure& Figure::Circle(const Vector2& center, float radius) {
    pieces.emplace_back([center, radius, reach = halfStroke](const Vector2& point) {
        return std::abs(glm::distance(point, center) - radius) - reach;
    });
    return *this;
}

Figure& Figure::Arc(const Vector2& center, float radius, float from, float to) {
    return Arc(center, Vector2(radius), from, to);
}

Figure& Figure::Arc(const Vector2& center, const Vector2& radii, float from, float to) {
    constexpr int Steps = 40;
    Path points;
    for (int step = 0; step <= Steps; ++step) {
        const float angle = Radians(Lerp(from, to, static_cast<float>(step) / Steps));
        points.push_back(center + radii * Vector2(std::cos(angle), std::sin(angle)));
    }
    return Line(std::move(points));
}

Figure& Figure::Disc(const Vector2& center, float radius) {
    pieces.emplace_back([center, radius](const Vector2& point) { return glm::distance(point, center) - radius; });
    return *this;
}

Figure& Figure::Polygons(std::vector<Path> contours) {
    // Both the distance and the winding look at consecutive points only, so the closing edge must
    // be in the path.
    std::ranges::for_each(contours, Close);
    pieces.emplace_back([paths = std::move(contours)](const Vector2& point) {
        float nearest = Infinity;
        int turns = 0;
        for (const Path& path : paths) {
            nearest = std::min(nearest, SquaredDistance(path, point));
            turns += Winding(path, point);
        }
        // The turns are summed over all contours: inside a hole, +1 from the outer one and -1 from
        // the inner one cancel, and the point is outside.
        return turns != 0 ? -std::sqrt(nearest) : std::sqrt(nearest);
    });
    return *this;
}

float Figure::Distance(const Vector2& point) const {
    float nearest = Infinity;
    for (const auto& piece : pieces) nearest = std::min(nearest, piece(point));
    return nearest;
}

}  // namespace Vorn::Engine
