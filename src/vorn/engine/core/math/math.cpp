/*
 * Builds, blends and compares rotations on top of two small helpers. `UnitOrZero` turns a vector
 * without a usable direction into exact zero, which the rotation functions test for and answer
 * with a fallback. `WrapAngle` brings degrees into [0, 360) for `DeltaAngle` and `EulerAngles`.
 */
#include "vorn/engine/core/math/math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace Vorn::Engine {
namespace {

constexpr float ShortestDirection = 1e-5F;

template <class Vector>
Vector UnitOrZero(const Vector& vector) {
    const float length = glm::length(vector);
    // A NaN or infinite length also gives zero, so callers have one value to test for.
    return length > ShortestDirection && std::isfinite(length) ? vector / length : Vector();
}

float WrapAngle(float degrees) {
    const float wrapped = degrees - 360 * std::floor(degrees / 360);
    // A tiny negative angle such as -1e-9 rounds to exactly 360 in the subtraction, which would
    // fall outside the half-open range.
    return wrapped < 360 ? wrapped : 0;
}

}  // namespace

float MoveTowards(float current, float target, float maxStep) {
    return std::abs(target - current) <= maxStep ? target : current + std::copysign(maxStep, target - current);
}

float DeltaAngle(float from, float to) {
    const float turn = WrapAngle(to - from);
    // From 350 to 10 the wrapped turn is 20; from 10 to 350 it is 340, which becomes -20.
    return turn > 180 ? turn - 360 : turn;
}

bool IsFinite(const Vector3& vector) {
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}

bool IsFinite(const Quaternion& rotation) {
    return IsFinite(Vector3(rotation.x, rotation.y, rotation.z)) && std::isfinite(rotation.w);
}

Vector2 Normalized(const Vector2& vector) {
    return UnitOrZero(vector);
}

Vector3 Normalized(const Vector3& vector) {
    return UnitOrZero(vector);
}

Quaternion Normalized(const Quaternion& rotation) {
    const float square = glm::dot(rotation, rotation);
    // One that is as good as normalised keeps its bits, so that a pose passed on is the pose received.
    if (std::abs(square - 1) < 1e-6F) return rotation;
    // `isnormal` rejects zero, subnormal, infinite and NaN squares alike, and they give the
    // identity.
    return std::isnormal(square) ? rotation / std::sqrt(square) : Quaternion();
}

Quaternion Inverse(const Quaternion& rotation) {
    // The conjugate is the inverse only at length 1, hence the normalising first.
    return glm::conjugate(Normalized(rotation));
}

Quaternion Euler(const Vector3& degrees) {
    return AngleAxis(degrees.y, Axis::Up) * AngleAxis(degrees.x, Axis::Right) * AngleAxis(degrees.z, Axis::Forward);
}

Quaternion Euler(float x, float y, float z) {
    return Euler(Vector3(x, y, z));
}

Vector3 EulerAngles(const Quaternion& rotation) {
    const glm::mat3 axes = glm::mat3_cast(Normalized(rotation));
    const Vector3 &right = axes[0], &up = axes[1], &forward = axes[2];
    const float level = std::hypot(forward.x, forward.z);
    // `level` is never negative, so pitch stays within -90 to 90 before wrapping; looking up by 30
    // comes out as 330.
    const float pitch = std::atan2(-forward.y, level);

    // Looking straight up or down, yaw and roll are the same turn; it all goes to the yaw.
    const bool vertical = level < 1e-4F;
    const float yaw = vertical ? std::atan2(-right.z, right.x) : std::atan2(forward.x, forward.z);
    const float roll = vertical ? 0 : std::atan2(right.y, up.y);
    return {WrapAngle(Degrees(pitch)), WrapAngle(Degrees(yaw)), WrapAngle(Degrees(roll))};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 unit = Normalized(axis);
    return unit == Vector3() ? Quaternion() : glm::angleAxis(Radians(degrees), unit);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 z = Normalized(forward);
    const Vector3 x = Normalized(glm::cross(Normalized(up), z));
    // The cross product vanishes when `forward` is zero or runs along `up`. The shortest turn then
    // serves, and it is the identity for a zero `z`.
    if (x == Vector3()) return FromToRotation(Axis::Forward, z);
    return Normalized(glm::quat_cast(glm::mat3(x, glm::cross(z, x), z)));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = Normalized(from);
    const Vector3 b = Normalized(to);
    if (a == Vector3() || b == Vector3()) return {};

    const Vector3 halfway = Normalized(a + b);
    // Dot and cross with the halfway direction give the cosine and sine of half the angle, just
    // what a quaternion stores: for a 90 degree turn, w is cos 45, about 0.707.
    if (halfway != Vector3()) return Normalized(Quaternion(glm::dot(a, halfway), glm::cross(a, halfway)));
    // Opposite directions: half a turn about any axis across them.
    return AngleAxis(180, glm::cross(a, std::abs(a.x) < 0.9F ? Axis::Right : Axis::Up));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // Unlike the arc cosine of the dot product, this is exact for small angles too.
    const Quaternion turn = Inverse(a) * Normalized(b);
    // A quaternion and its negative are the same rotation; the absolute value picks the shorter
    // turn and keeps the result within 180.
    return Degrees(2 * std::atan2(glm::length(Vector3(turn.x, turn.y, turn.z)), std::abs(turn.w)));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return Normalized(glm::slerp(Normalized(a), Normalized(b), std::clamp(t, 0.0F, 1.0F)));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // With 90 degrees to go and a limit of 30, `t` is 1/3. Equal rotations take the first branch,
    // so a limit of zero does not divide by zero.
    return angle <= maxDegrees ? Normalized(to) : Slerp(from, to, maxDegrees / angle);
}

Matrix4 PoseMatrix(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    return {Vector4(axes[0] * scale.x, 0), Vector4(axes[1] * scale.y, 0), Vector4(axes[2] * scale.z, 0),
            Vector4(position, 1)};
}

}  // namespace Vorn::Engine
