/*
 * Turns a collider's fields and transform into a volume, in the world for casts and triggers or in
 * a body's frame for its BodyPlan. A solid collider without an active body keeps a fixed
 * SimulatedBody as its obstacle, which Physics refreshes before it steps.
 */
#include "vorn/engine/physics/collider.h"

#include <algorithm>

#include "vorn/engine/physics/dynamics.h"
#include "vorn/engine/physics/physics.h"

namespace Vorn::Engine {

Collider::Collider() = default;
Collider::~Collider() = default;

RigidBody* Collider::AttachedBody() const {
    for (const SceneObject* object = &Object(); object; object = object->Parent()) {
        auto* body = object->Find<RigidBody>();
        if (body && body->IsActiveAndEnabled()) return body;
    }
    return nullptr;
}

void Collider::OnEnable() {
    Physics::Current().Add(*this);
}

void Collider::OnDisable() {
    obstacle.reset();
    Physics::Current().Remove(*this);
}

Volume Collider::WorldVolume() const {
    const Transform& transform = GetTransform();
    Volume volume = Scaled(glm::abs(transform.Scale()));
    volume.placement = {transform.PointToWorld(center), transform.Rotation()};
    return volume;
}

Volume Collider::VolumeIn(const Transform& frame) const {
    // From the local poses, whose product does not change by a single bit as the frame moves.
    RigidPose local{.position = center};
    // The walk ends only at `frame`, which must therefore be this transform or an ancestor.
    // Unrotated, a position of 1 under a scale of 2 and an offset of 3 becomes 5.
    for (const Transform* link = &GetTransform(); link != &frame; link = link->Parent()) {
        local.position *= link->LocalScale();
        local = RigidPose{link->LocalPosition(), link->LocalRotation()} * local;
    }
    Volume volume = Scaled(glm::abs(GetTransform().Scale()));
    // The loop stopped short of the frame's own scale, so it is applied here.
    volume.placement = {local.position * frame.Scale(), local.rotation};
    return volume;
}

void Collider::UpdateObstacle(Dynamics& dynamics) {
    const Volume volume = WorldVolume();
    if (isTrigger || !volume.IsUsable() || AttachedBody()) {
        obstacle.reset();
        return;
    }
    const Volume part{volume.shape, volume.extents};
    // Only shape and size are compared, so a move keeps the body and a new size rebuilds it.
    if (obstacle && obstacle->Plan().parts.front() == part) {
        obstacle->MoveTo(volume.placement);
    } else {
        obstacle = std::make_unique<SimulatedBody>(dynamics, BodyPlan{.parts = {part}}, volume.placement);
    }
}

Volume BoxCollider::Scaled(const Vector3& scale) const {
    return {Volume::Shape::Box, glm::abs(size) * scale / 2.0F};
}

Volume SphereCollider::Scaled(const Vector3& scale) const {
    return {Volume::Shape::Sphere, Vector3(std::abs(radius) * std::max({scale.x, scale.y, scale.z}))};
}

Volume CapsuleCollider::Scaled(const Vector3& scale) const {
    const float across = std::abs(radius) * std::max(scale.x, scale.z);
    // Radius 0.5 and height 2 give 0.5, 1, 0.5. The height never falls below the diameter.
    return {Volume::Shape::Capsule, {across, std::max(across, height * scale.y / 2), across}};
}

}  // namespace Vorn::Engine
