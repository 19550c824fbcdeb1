#pragma once

#include <optional>

#include "vorn/engine/core/math/shapes.h"

namespace Vorn::Engine {

struct Placement {
    bool operator==(const Placement&) const = default;

    /// `inner`, which is relative to this, in the space that this is in.
    Placement operator*(const Placement& inner) const {
        return {position + rotation * inner.position, rotation * inner.rotation};
    }
    Placement Inverted() const { return {Inverse(rotation) * -position, Inverse(rotation)}; }

    /// Finite, and near enough to the origin to be computed with.
    bool IsUsable() const;

    Vector3 position;
    Quaternion rotation;
};

Placement PlacementOf(const Transform& transform);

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
    Placement placement;
};

}  // namespace Vorn::Engine
