#pragma once

#include "vorn/engine/core/math/math.h"
#include "vorn/engine/core/scene/ref.h"

namespace Vorn::Engine {

/// Where a scene object is. "Local" is relative to the parent; everything else is in world space.
///
/// Rotations are kept normalised, and the all-zero quaternion is taken as the identity.
class Transform final : public Trackable {
public:
    SceneObject& Object() const { return object; }

    /// Null for a root object.
    Transform* Parent() const;

    const Vector3& LocalPosition() const { return localPosition; }
    const Quaternion& LocalRotation() const { return localRotation; }
    const Vector3& LocalScale() const { return localScale; }
    Vector3 LocalEulerAngles() const { return EulerAngles(localRotation); }
    void SetLocalPosition(const Vector3& position);
    void SetLocalRotation(const Quaternion& rotation);
    void SetLocalScale(const Vector3& scale);
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Euler(degrees)); }
    void SetLocalPose(const Vector3& position, const Quaternion& rotation);

    Vector3 Position() const { return Vector3(LocalToWorld()[3]); }
    Quaternion Rotation() const { return Resolved().rotation; }
    /// The product of the scales up the hierarchy: exact unless a turned object sits below an uneven scale.
    Vector3 Scale() const { return Resolved().scale; }
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetPose(const Vector3& position, const Quaternion& rotation);

    Vector3 Right() const { return Rotation() * Axis::Right; }
    Vector3 Up() const { return Rotation() * Axis::Up; }
    Vector3 Forward() const { return Rotation() * Axis::Forward; }

    /// Turns in the object's own frame.
    void Rotate(const Quaternion& rotation) { SetLocalRotation(localRotation * rotation); }
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    /// Points the forward axis at `target`; a target at the object's own position changes nothing.
    void LookAt(const Vector3& target, const Vector3& up = Axis::Up);

    const Matrix4& LocalToWorld() const { return Resolved().matrix; }
    Vector3 PointToWorld(const Vector3& local) const { return Vector3(LocalToWorld() * Vector4(local, 1)); }
    /// An axis that is scaled to nothing gives 0.
    Vector3 PointToLocal(const Vector3& world) const;
    Vector3 DirectionToWorld(const Vector3& local) const { return Rotation() * local; }
    Vector3 DirectionToLocal(const Vector3& world) const { return Inverse(Rotation()) * world; }

private:
    friend class SceneObject;

    struct WorldPose {
        Matrix4 matrix;
        Quaternion rotation;
        Vector3 scale;
    };

    explicit Transform(SceneObject& object) : object(object) {}

    const WorldPose& Resolved() const {
        if (stale) Resolve();
        return world;
    }
    void Resolve() const;
    void Invalidate();
    void SetScale(const Vector3& scale);

    SceneObject& object;
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale{1};
    mutable WorldPose world;
    mutable bool stale = true;  ///< When set, it is set on every descendant too.
};

}  // namespace Vorn::Engine
