#pragma once

#include <optional>

#include "vorn/engine/core/math/math.h"

namespace Vorn::Engine {

struct Ray {
    Ray() = default;
    /// The direction is normalised; a zero one stays zero.
    Ray(const Vector3& origin, const Vector3& direction) : origin(origin), direction(Normalized(direction)) {}

    Vector3 PointAt(float distance) const { return origin + direction * distance; }

    Vector3 origin;
    Vector3 direction;
};

/// The points x with dot(normal, x) + distance = 0.
struct Plane {
    Plane(const Vector3& normal, float distance) : normal(Normalized(normal)), distance(distance) {}
    Plane(const Vector3& normal, const Vector3& point);
    /// The normal faces the side from which the three points run clockwise.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c) : Plane(glm::cross(b - a, c - a), a) {}

    /// Positive on the side that the normal faces.
    float SignedDistance(const Vector3& point) const { return glm::dot(normal, point) + distance; }

    /// How far along `ray` the plane lies, from either side; nothing if it is parallel or not in front.
    std::optional<float> Raycast(const Ray& ray) const;

    Vector3 normal;
    float distance;
};

/// A box along the axes.
struct Bounds {
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    bool Contains(const Vector3& point) const;

    Vector3 center;
    Vector3 extents;  ///< Half the size.
};

}  // namespace Vorn::Engine
