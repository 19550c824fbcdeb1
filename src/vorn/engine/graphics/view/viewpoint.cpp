/*
 * Builds view and projection matrices for an eye that looks along +z, and tests bounds against the
 * six planes around what it sees.
 */
#include "vorn/engine/graphics/view/viewpoint.h"

#include <algorithm>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/matrix.hpp>

namespace Vorn::Engine {

Vector3 Viewpoint::Position() const {
    return Vector3(glm::inverse(view)[3]);
}

Matrix4 ViewMatrix(const Vector3& position, const Quaternion& rotation) {
    const Quaternion back = Inverse(rotation);
    return PoseMatrix(back * -position, back);
}

Matrix4 PerspectiveMatrix(const Vector2& bottomLeft, const Vector2& topRight, float nearPlane, float farPlane) {
    const Vector2 low = bottomLeft * nearPlane;
    const Vector2 high = topRight * nearPlane;
    // OpenGL's usual projection looks along -z.
    Matrix4 projection = glm::frustumRH_NO(low.x, high.x, low.y, high.y, nearPlane, farPlane);
    // Negating the column that z multiplies puts points with a positive z in front.
    projection[2] = -projection[2];
    return projection;
}

Frustum::Frustum(const Viewpoint& viewpoint) {
    // In clip space a point is inside while x, y and z lie between -w and w. Each plane is one of
    // those six conditions.
    const Matrix4 rows = glm::transpose(viewpoint.WorldToClip());
    planes = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
              rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
}

bool Frustum::Touches(const Bounds& bounds) const {
    return std::ranges::all_of(planes, [&](const Vector4& plane) {
        const Vector3 normal(plane);
        // Tests the corner farthest along the normal, so a box that straddles the plane passes.
        return glm::dot(normal, bounds.center) + glm::dot(glm::abs(normal), bounds.extents) + plane.w >= 0;
    });
}

}  // namespace Vorn::Engine
