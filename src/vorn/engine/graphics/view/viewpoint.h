#pragma once

#include <array>

#include "vorn/engine/core/math/shapes.h"

namespace Vorn::Engine {

/// Where a picture is seen from, and through what lens.
struct Viewpoint {
    Matrix4 view;        ///< From the world to the eye's space: x right, y up, z forward.
    Matrix4 projection;  ///< From there to the cube from -1 to 1, with the near plane at z = -1.

    Vector3 Position() const;
    Matrix4 WorldToClip() const { return projection * view; }
};

/// The view of an eye at a pose.
Matrix4 ViewMatrix(const Vector3& position, const Quaternion& rotation);

/// The projection whose picture spans from `bottomLeft` to `topRight` on a plane one metre ahead. These are the
/// tangents of the four half-angles, so a headset's lopsided lenses fit too.
Matrix4 PerspectiveMatrix(const Vector2& bottomLeft, const Vector2& topRight, float nearPlane, float farPlane);

/// The space that a viewpoint sees.
class Frustum {
public:
    explicit Frustum(const Viewpoint& viewpoint);

    /// False only if none of `bounds` can be seen.
    bool Touches(const Bounds& bounds) const;

private:
    std::array<Vector4, 6> planes;
};

}  // namespace Vorn::Engine
