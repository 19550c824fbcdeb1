#pragma once

#include "vorn/engine/core/scene/transform.h"

namespace Vorn::Avatars {

struct PositionRotation {
    static PositionRotation Identity() { return {}; }

    PositionRotation() = default;
    PositionRotation(const Vector3& position, const Quaternion& rotation) : position(position), rotation(rotation) {}

    /// The world pose of `transform`, or with `local` the one relative to its parent.
    explicit PositionRotation(const Transform& transform, bool local = false)
        : position(local ? transform.LocalPosition() : transform.Position()),
          rotation(local ? transform.LocalRotation() : transform.Rotation()) {}

    Vector3 position;
    Quaternion rotation;
};

}  // namespace Vorn::Avatars
