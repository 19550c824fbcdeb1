#pragma once

#include <memory>

#include "vorn/engine/core/scene/component.h"
#include "vorn/engine/physics/volume.h"

namespace Vorn::Engine {

class Dynamics;
class RigidBody;
class SimulatedBody;

/// A shape that rays hit and bodies bump into. It follows its transform, scale included, and its fields may change at
/// any time. It is part of the nearest rigid body on its object or above; without one nothing can push it.
class Collider : public Component {
public:
    Vector3 center;  ///< In the object's local space.

    /// A trigger stops nothing. When it begins or ends to overlap a collider of another object and body, the objects
    /// of both colliders and of their bodies are told. Disabling or destroying a collider ends its contacts.
    bool isTrigger = false;

    ~Collider() override;

    /// Null when it is part of none.
    RigidBody* AttachedBody() const;

    Bounds WorldBounds() const { return WorldVolume().GetBounds(); }

protected:
    Collider();

private:
    friend class Physics;
    friend class RigidBody;

    /// The shape at the origin, under a scale that is not negative.
    virtual Volume Scaled(const Vector3& scale) const = 0;

    void OnEnable() override;
    void OnDisable() override;

    Volume WorldVolume() const;
    /// Relative to the position and rotation of its own object or an ancestor.
    Volume VolumeIn(const Transform& frame) const;
    void UpdateObstacle(Dynamics& dynamics);

    std::unique_ptr<SimulatedBody> obstacle;  ///< Stands for a solid collider that has no body.
};

class BoxCollider final : public Collider {
public:
    Vector3 size{1};

private:
    Volume Scaled(const Vector3& scale) const override;
};

/// Stays round: it takes the largest of an uneven scale.
class SphereCollider final : public Collider {
public:
    float radius = 0.5F;

private:
    Volume Scaled(const Vector3& scale) const override;
};

/// Stands along the object's y axis.
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5F;
    float height = 2;  ///< From tip to tip.

private:
    Volume Scaled(const Vector3& scale) const override;
};

}  // namespace Vorn::Engine
