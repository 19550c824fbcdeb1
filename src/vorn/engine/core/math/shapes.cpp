#include "vorn/engine/core/math/shapes.h"

#include <cmath>

namespace Vorn::Engine {

Plane::Plane(const Vector3& normal, const Vector3& point) {
    // Not `Normalized`: the cross product of a small figure's edges is tiny, and still has a direction.
    const float length = glm::length(normal);
    this->normal = length > 0 ? normal / length : Vector3();
    distance = -glm::dot(this->normal, point);
}

std::optional<float> Plane::Raycast(const Ray& ray) const {
    const float along = -SignedDistance(ray.origin) / glm::dot(ray.direction, normal);
    return along > 0 && std::isfinite(along) ? std::optional(along) : std::nullopt;
}

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 offset = point - center;
    return std::abs(offset.x) <= extents.x && std::abs(offset.y) <= extents.y && std::abs(offset.z) <= extents.z;
}

}  // namespace Vorn::Engine
