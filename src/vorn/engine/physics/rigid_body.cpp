/*
 * Carries a body's state between its transform and its SimulatedBody. BeginStep takes in a moved
 * transform, gathered forces and changed settings; EndStep brings back the pose and velocities of
 * a body that is not kinematic. `previous` and `current` hold the poses that Show blends, and
 * `shown` is the pose last taken from or written to the transform.
 */
#include "vorn/engine/physics/rigid_body.h"

#include <algorithm>

#include "vorn/engine/physics/dynamics.h"
#include "vorn/engine/physics/physics.h"

namespace Vorn::Engine {
namespace {

constexpr float MaxSpeed = 1000;
constexpr float MinMass = 1e-4F;

}  // namespace

RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

void RigidBody::SetKinematic(bool value) {
    kinematic = value;
    if (kinematic) velocity = angularVelocity = force = {};
}

void RigidBody::SetVelocity(const Vector3& value) {
    // The limit holds for each axis by itself, and a value that is not finite leaves the old
    // velocity.
    if (!kinematic && IsFinite(value)) velocity = glm::clamp(value, -MaxSpeed, MaxSpeed);
}

void RigidBody::AddForce(const Vector3& amount, ForceMode mode) {
    if (mode == ForceMode::VelocityChange) {
        SetVelocity(velocity + amount);
    } else if (!kinematic && IsFinite(amount)) {
        force += amount;
    }
}

void RigidBody::OnEnable() {
    Physics::Current().Add(*this);
}

void RigidBody::OnDisable() {
    simulated.reset();
    shown.reset();
    Physics::Current().Remove(*this);
}

void RigidBody::BeginStep(Dynamics& dynamics, const Vector3& gravity, float seconds) {
    const bool moved = WasMoved();
    if (moved) shown = current = PoseOf(GetTransform());
    // Leaves nothing to blend unless EndStep brings a new pose, so a moved body does not slide
    // there from its old place.
    previous = current;
    // A force lasts for one call of Simulate: 10 on a mass of 2 over 0.02 seconds adds 0.1. The
    // least mass avoids a division by zero.
    SetVelocity(velocity + std::exchange(force, {}) * (seconds / std::max(MinMass, mass)));
    if (!current.IsUsable()) {
        simulated.reset();
        return;
    }

    BodyPlan plan = MakePlan(gravity);
    if (!simulated || simulated->Plan() != plan) {
        // A plan is fixed for the life of its body, so any change needs a new one; the velocities
        // kept here are handed on below.
        simulated = std::make_unique<SimulatedBody>(dynamics, std::move(plan), current);
    } else if (moved) {
        simulated->MoveTo(current);
    }
    if (!kinematic) simulated->SetVelocities(velocity, angularVelocity);
}

void RigidBody::EndStep() {
    if (!simulated || kinematic) return;
    current = simulated->GetPlacement();
    velocity = simulated->Velocity();
    angularVelocity = simulated->AngularVelocity();
    GetTransform().SetPose(current.position, current.rotation);
    shown = PoseOf(GetTransform());
}

BodyPlan RigidBody::MakePlan(const Vector3& gravity) const {
    std::vector<Volume> parts;
    for (const Collider* collider : Object().FindAllInSubtree<Collider>()) {
        // A collider below a nearer active body belongs to that one.
        if (collider->isTrigger || !collider->IsActiveAndEnabled() || collider->AttachedBody() != this) continue;
        const Volume part = collider->VolumeIn(GetTransform());
        if (part.IsUsable()) parts.push_back(part);
    }
    // Mass stays at zero, as Bullet expects of a kinematic body, and changes to drag or gravity do
    // not rebuild it.
    if (kinematic) return {BodyPlan::Motion::Kinematic, std::move(parts)};
    return {.motion = BodyPlan::Motion::Dynamic,
            .parts = std::move(parts),
            .mass = std::max(MinMass, mass),
            .drag = drag,
            .angularDrag = angularDrag,
            .bounciness = bounciness,
            .friction = friction,
            .gravity = useGravity && IsFinite(gravity) ? gravity : Vector3()};
}

void RigidBody::Show(float blend) {
    // A transform that was moved from outside is left for BeginStep to take in.
    if (previous == current || WasMoved()) return;
    GetTransform().SetPose(Lerp(previous.position, current.position, blend),
                           Slerp(previous.rotation, current.rotation, blend));
    shown = PoseOf(GetTransform());
}

}  // namespace Vorn::Engine
