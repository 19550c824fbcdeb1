#pragma once

#include <optional>

#include "vorn/engine/core/math/shapes.h"

namespace Vorn::Engine {

struct RigidPose {
    bool operator==(const RigidPose&) const = default;

    /// `inner`, which is relative to this, in the space that this is in.
    RigidPose operator*(const RigidPose& inner) const {
        return {position + rotation * inner.position, rotation * inner.rotation};
    }
    RigidPose Inverted() const { return {Inverse(rotation) * -position, Inverse(rotation)}; }

    /// Finite, and near enough to the origin to be computed with.
    bool IsUsable() const;

    Vector3 position;
    Quaternion rotation;
};

RigidPose PoseOf(const Transform& transform);

/// The space that a collider takes up, with all scaling applied.
struct Volume {
    enum class Shape { Box, Sphere, Capsule };

    struct Hit {
        float distance;
        Vector3 normal;
    };

    bool operator==(const Volume&) const = default;

    bool IsUsable() const;
    Bounds GetBounds() const;

    /// Where `ray` enters; nothing if it starts inside.
    std::optional<Hit> Raycast(const Ray& ray) const;

    Shape shape = Shape::Box;
    Vector3 extents;  ///< Half the size. The radius of the round shapes is x, and a capsule stands along y.
    RigidPose placement;
};

}  // namespace Vorn::Engine
