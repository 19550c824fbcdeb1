#pragma once

// Space is left-handed and in metres: x right, y up, z forward. Angles are in degrees.

#include <glm/ext/matrix_float4x4.hpp>
#include <glm/ext/quaternion_float.hpp>
#include <glm/ext/vector_float2.hpp>
#include <glm/ext/vector_float3.hpp>
#include <glm/ext/vector_float4.hpp>
#include <glm/geometric.hpp>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Engine {

// Default-constructed, vectors are zero, and quaternions and matrices the identity.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Matrix4 = glm::mat4;
using Quaternion = glm::quat;  ///< Constructed as (w, x, y, z).

namespace Axis {

inline constexpr Vector3 Right{1, 0, 0};
inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Forward{0, 0, 1};

}  // namespace Axis

inline constexpr Quaternion ZeroQuaternion{0, 0, 0, 0};

inline constexpr float Pi = 3.14159265358979F;

constexpr float Radians(float degrees) {
    return degrees * (Pi / 180);
}

constexpr float Degrees(float radians) {
    return radians * (180 / Pi);
}

/// The blend from `a` to `b`, with `t` clamped to [0, 1].
template <class T>
constexpr T Lerp(const T& a, const T& b, float t) {
    return a + (b - a) * (t > 0 ? (t < 1 ? t : 1.0F) : 0.0F);
}

/// Goes at most `maxStep` from `current` towards `target`, and lands on it exactly.
float MoveTowards(float current, float target, float maxStep);

/// The shortest signed turn from one angle to another, in (-180, 180].
float DeltaAngle(float from, float to);

bool IsFinite(const Vector3& vector);
bool IsFinite(const Quaternion& rotation);

/// Of length 1, or zero for a vector too short to have a direction.
Vector2 Normalized(const Vector2& vector);
Vector3 Normalized(const Vector3& vector);

/// Of length 1. What has no direction, like the all-zero quaternion, gives the identity. The functions below all take
/// their quaternions this way.
Quaternion Normalized(const Quaternion& rotation);

Quaternion Inverse(const Quaternion& rotation);

/// Turns about z, then x, then y: a positive yaw (y) turns right and a positive pitch (x) looks down.
Quaternion Euler(const Vector3& degrees);
Quaternion Euler(float x, float y, float z);

/// The inverse of `Euler`, each angle in [0, 360).
Vector3 EulerAngles(const Quaternion& rotation);

Quaternion AngleAxis(float degrees, const Vector3& axis);

/// Takes the forward axis to `forward`, with the up axis as near to `up` as can be. A zero `forward` gives the
/// identity.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Axis::Up);

/// The shortest turn from one direction to another; the identity if either is zero.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

/// The angle between two rotations, from 0 to 180.
float Angle(const Quaternion& a, const Quaternion& b);

/// Along the shorter arc, with `t` clamped to [0, 1].
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

/// Scales, then rotates, then moves. `rotation` must be of length 1.
Matrix4 PoseMatrix(const Vector3& position, const Quaternion& rotation, const Vector3& scale = Vector3(1));

}  // namespace Vorn::Engine
