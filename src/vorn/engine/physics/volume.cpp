/*
 * Finds where rays enter boxes, spheres and capsules, and works out the bounds and usability of
 * such volumes. `Raycast` turns the ray into the volume's own space, centred and aligned with the
 * axes, hands it to the routine for the shape, and turns the normal back. Distances are in lengths
 * of the ray's direction.
 */
#include "vorn/engine/physics/volume.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "vorn/engine/core/scene/transform.h"

namespace Vorn::Engine {
namespace {

using Hit = Volume::Hit;

// NaN and infinity fail too, as neither compares less than the limit.
bool IsWithinReach(const Vector3& vector) {
    constexpr float Reach = 1e6F;
    return glm::length(vector) < Reach;
}

std::optional<Hit> EnterBox(const Vector3& origin, const Vector3& direction, const Vector3& extents) {
    // The ray is inside once it is between all three pairs of faces, so the latest entry counts,
    // unless an exit comes before it. From x = -3 along +x with extents of 1, entry is 2, exit 4
    // and the normal -1 in x.
    Hit entry{.distance = -1};
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (direction[axis] == 0) {
            if (std::abs(origin[axis]) > extents[axis]) return std::nullopt;
            continue;
        }
        const float side = direction[axis] > 0 ? -1 : 1;
        const float distance = (side * extents[axis] - origin[axis]) / direction[axis];
        exit = std::min(exit, (-side * extents[axis] - origin[axis]) / direction[axis]);
        if (distance > entry.distance) {
            entry = {.distance = distance};
            entry.normal[axis] = side;
        }
    }
    return entry.distance >= 0 && entry.distance <= exit ? std::optional(entry) : std::nullopt;
}

/// `direction` may have any length, so that with y flattened this serves a cylinder too.
std::optional<Hit> EnterSphere(const Vector3& origin, const Vector3& direction, float radius) {
    const float rate = glm::dot(direction, direction);
    // A vertical ray has no length once flattened, and cannot enter through a cylinder's side.
    if (rate == 0) return std::nullopt;
    const float toNearest = -glm::dot(origin, direction) / rate;
    const Vector3 nearest = origin + direction * toNearest;
    const float clearance = radius * radius - glm::dot(nearest, nearest);
    if (clearance < 0) return std::nullopt;
    const float distance = toNearest - std::sqrt(clearance / rate);
    if (distance < 0) return std::nullopt;
    return Hit{distance, Normalized(origin + direction * distance)};
}

std::optional<Hit> EnterCapsule(const Vector3& origin, const Vector3& direction, const Vector3& extents) {
    const float radius = extents.x;
    const Vector3 top = Axis::Up * (extents.y - radius);
    if (glm::distance(origin, glm::clamp(origin, -top, top)) < radius) return std::nullopt;

    const Vector3 flatten{1, 0, 1};
    auto side = EnterSphere(origin * flatten, direction * flatten, radius);
    // The cylinder has no ends, so its hit counts only beside the straight part: within 1.5 of the
    // middle for a half height of 2 and radius 0.5.
    if (side && std::abs(origin.y + direction.y * side->distance) <= top.y) return side;

    const auto upper = EnterSphere(origin - top, direction, radius);
    const auto lower = EnterSphere(origin + top, direction, radius);
    return upper && (!lower || upper->distance < lower->distance) ? upper : lower;
}

}  // namespace

bool RigidPose::IsUsable() const {
    return IsWithinReach(position) && IsFinite(rotation);
}

RigidPose PoseOf(const Transform& transform) {
    return {transform.Position(), transform.Rotation()};
}

bool Volume::IsUsable() const {
    return placement.IsUsable() && IsWithinReach(extents);
}

Bounds Volume::GetBounds() const {
    const auto reach = [this](const Vector3& axis) { return glm::abs(placement.rotation * (axis * extents)); };
    // Adding the turned half axes without their signs reaches the farthest corner, whichever one
    // that is.
    return {placement.position, reach(Axis::Right) + reach(Axis::Up) + reach(Axis::Forward)};
}

std::optional<Hit> Volume::Raycast(const Ray& ray) const {
    const Quaternion toLocal = Inverse(placement.rotation);
    // Turning keeps lengths, so a distance found here also holds in world space.
    const Vector3 origin = toLocal * (ray.origin - placement.position);
    const Vector3 direction = toLocal * ray.direction;

    // A sphere is a capsule with no straight part.
    auto hit = shape == Shape::Box ? EnterBox(origin, direction, extents) : EnterCapsule(origin, direction, extents);
    if (hit) hit->normal = placement.rotation * hit->normal;
    return hit;
}

}  // namespace Vorn::Engine
