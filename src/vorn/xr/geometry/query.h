#pragma once

#include <optional>

#include "vorn/engine/core/math/shapes.h"

/// Closest points and intersections. A closest-point result starts on the first argument and ends on the second.
namespace Vorn::Geometry::Query {

/// A segment. Default-constructed it is `Zero()`.
struct Line {
    static Line Zero() { return {}; }

    Vector3 D() const { return end - start; }
    float Magnitude() const { return glm::length(D()); }
    Vector3 Center() const { return (start + end) / 2.0F; }

    bool operator==(const Line&) const = default;

    Vector3 start;
    Vector3 end;
};

struct Triangle {
    Vector3 a;
    Vector3 b;
    Vector3 c;
};

Line ClosestPointRayRay(const Ray& ray0, const Ray& ray1);

/// The point on the ray is the one closest to the segment's whole line, even where the segment ends short of it.
Line ClosestPointLineRay(const Line& line, const Ray& ray);

/// `line` is taken as endless in both directions.
Line ClosestPointLineRay(const Ray& line, const Ray& ray);

Line ClosestPointLineLine(const Line& first, const Line& second);

Vector3 ClosestPointTriangle(const Vector3& point, const Triangle& triangle);
Line ClosestPointPointTriangle(const Vector3& point, const Triangle& triangle);

/// Triangles that pierce each other are not noticed. Where a corner of `second` is closest, the result starts there.
Line ClosestPointTriangleTriangle(const Triangle& first, const Triangle& second);

/// Nothing for parallel planes.
std::optional<Ray> PlanePlaneIntersection(const Plane& plane0, const Plane& plane1);

/// Negative for a plane behind the origin; nothing for a ray that is parallel to the plane or starts in it.
std::optional<float> RayPlaneIntersection(const Ray& ray, const Plane& plane);

/// The part of the segment on the plane's positive side, or `Line::Zero()`.
Line LinePlaneIntersection(const Line& line, const Plane& plane);

/// The distance along the ray: negative for a triangle behind the origin, and infinite for a miss.
float RayTriangleIntersection(const Vector3& a, const Vector3& b, const Vector3& c, const Ray& ray);

/// For the point's projection onto the triangle's plane. The edge from `b` to `c` counts as outside.
bool PointInTriangle(const Vector3& point, const Vector3& a, const Vector3& b, const Vector3& c);

/// 1 if `x` is on or to the left of the line from `a` to `b`, else -1.
float PointLineSide(const Vector2& a, const Vector2& b, const Vector2& x);

/// Heron's formula on the squared sides. For a flat triangle rounding can leave it NaN. `verbose` does nothing.
float TriangleArea(const Vector3& v0, const Vector3& v1, const Vector3& v2, bool verbose = false);

}  // namespace Vorn::Geometry::Query
