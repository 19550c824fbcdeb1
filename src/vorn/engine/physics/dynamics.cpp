/*
 * Runs Bullet behind the engine's own types: poses and volumes are converted on the way in, and
 * placements and velocities on the way out. A SimulatedBody builds its shapes and btRigidBody from
 * a BodyPlan, joins the world in its constructor and leaves it in its destructor, so the Dynamics
 * must outlive it. Bullet places a body by its centre of mass, so each placement passes through
 * State::center in both directions. Bodies at rest fall asleep, and whatever moves or removes a
 * body has to wake those around it.
 */
#include "vorn/engine/physics/dynamics.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

namespace Vorn::Engine {
namespace {

constexpr float SleepingSpeed = 0.05F;
constexpr float SleepingSpin = 0.2F;

btVector3 ToBullet(const Vector3& vector) {
    return {vector.x, vector.y, vector.z};
}

btTransform ToBullet(const RigidPose& placement) {
    const Quaternion& q = placement.rotation;
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBullet(placement.position));
}

Vector3 FromBullet(const btVector3& vector) {
    return {vector.x(), vector.y(), vector.z()};
}

RigidPose FromBullet(const btTransform& transform) {
    const btQuaternion q = transform.getRotation();
    return {FromBullet(transform.getOrigin()), Quaternion(q.w(), q.x(), q.y(), q.z())};
}

/// Bullet cannot handle a shape without thickness.
Vector3 SolidExtents(const Volume& volume) {
    return glm::max(volume.extents, 1e-3F);
}

std::unique_ptr<btCollisionShape> MakeShape(const Volume& volume) {
    const Vector3 extents = SolidExtents(volume);
    if (volume.shape == Volume::Shape::Box) return std::make_unique<btBoxShape>(ToBullet(extents));
    // Equal extents mean a sphere, or a capsule too short for a straight part. Bullet wants the
    // length between the centres of a capsule's caps: half extents of 0.5 and 1 give 2 * (1 - 0.5)
    // = 1.
    if (extents.y <= extents.x) return std::make_unique<btSphereShape>(extents.x);
    return std::make_unique<btCapsuleShape>(extents.x, 2 * (extents.y - extents.x));
}

Vector3 CenterOfMass(const std::vector<Volume>& parts) {
    Vector3 moment;
    float total = 0;
    for (const Volume& part : parts) {
        const Vector3 extents = SolidExtents(part);
        // The least thickness keeps each weight above zero, and so the divisor too. Cubes with
        // half extents 1 at x = 0 and 2 at x = 9 weigh 1 and 8, which puts the centre at x = 8.
        const float weight = extents.x * extents.y * extents.z;
        moment += part.placement.position * weight;
        total += weight;
    }
    return parts.empty() ? Vector3() : moment / total;
}

/// From a rate of decay to the share that is lost in a second.
float Damping(float drag) {
    // Bullet keeps (1 - damping) to the power of the step's length, so the decay does not depend
    // on how time is divided. A drag of 1 gives 0.63: after a second 37% of the speed is left.
    return 1 - std::exp(-drag);
}

/// A volume that is no part of the simulation, for asking about.
struct Probe {
    explicit Probe(const Volume& volume) : shape(MakeShape(volume)) {
        object.setCollisionShape(shape.get());
        object.setWorldTransform(ToBullet(volume.placement));
    }

    // Declared before the object, which points to it, and so destroyed after it.
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
};

struct TouchFinder final : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet also reports points that are still a little apart, so only a distance of zero or
        // less counts.
        touching |= point.getDistance() <= 0;
        return 0;
    }

    bool touching = false;
};

struct Waker final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        // Without being forced, `activate` leaves fixed and kinematic bodies as they are.
        static_cast<btCollisionObject*>(proxy->m_clientObject)->activate();
        return true;
    }
};

}  // namespace

struct Dynamics::State {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Comes last because it holds pointers to the members above: they are built before it and
    // destroyed after it.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

Dynamics::Dynamics() : state(std::make_unique<State>()) {
    // Otherwise a body that is fast enough to be swept lands without a bounce.
    state->world.setApplySpeculativeContactRestitution(true);
    // Overlap is resolved by moving bodies, never by speeding them up, or a ball would bounce for ever.
    state->world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
}

Dynamics::~Dynamics() = default;

void Dynamics::Step(float seconds) {
    // With zero substeps Bullet takes the whole time as one step instead of cutting it into fixed
    // ones; Physics has already divided it.
    state->world.stepSimulation(seconds, 0);
}

bool Dynamics::Overlap(const Volume& a, const Volume& b) {
    Probe first(a);
    Probe second(b);
    TouchFinder finder;
    state->world.contactPairTest(&first.object, &second.object, finder);
    return finder.touching;
}

struct SimulatedBody::State {
    explicit State(const BodyPlan& plan) {
        // The parts' shapes come first and a compound, if there is one, last. So `shapes.back()`
        // is the body's own shape either way, and `shapes[i]` belongs to `parts[i]`.
        for (const Volume& part : plan.parts) shapes.push_back(MakeShape(part));
        // Bullet sweeps only convex shapes, so a single part is not wrapped in a compound.
        if (plan.parts.size() == 1) {
            center = plan.parts.front().placement;
        } else {
            center = {.position = CenterOfMass(plan.parts)};
            shapes.push_back(Compound(plan.parts));
        }

        btVector3 inertia(plan.mass, plan.mass, plan.mass);
        // An empty compound has no extent to work out an inertia from, so a body without parts
        // keeps its mass as the inertia about each axis and can still turn.
        if (!plan.parts.empty()) shapes.back()->calculateLocalInertia(plan.mass, inertia);
        body = std::make_unique<btRigidBody>(plan.mass, nullptr, shapes.back().get(), inertia);
    }

    std::unique_ptr<btCollisionShape> Compound(const std::vector<Volume>& parts) const {
        auto compound = std::make_unique<btCompoundShape>(false);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // Needs `center` to be set already. A part at x = 3 in a body whose centre is at x = 2
            // becomes a child at x = 1. The compound only points to the child shapes, which
            // `shapes` owns.
            compound->addChildShape(ToBullet(center.Inverted() * parts[i].placement), shapes[i].get());
        }
        return compound;
    }

    RigidPose center;  ///< Bullet's frame of the body, which is at its centre of mass, relative to ours.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btRigidBody> body;
};

SimulatedBody::SimulatedBody(Dynamics& dynamics, BodyPlan bodyPlan, const RigidPose& placement)
    : dynamics(dynamics), plan(std::move(bodyPlan)), state(std::make_unique<State>(plan)) {
    btRigidBody& body = *state->body;
    body.setWorldTransform(ToBullet(placement * state->center));
    // Also sets the pose that Bullet measures motion from. Otherwise a new kinematic body would
    // seem to have come from the origin in its first step.
    body.setCenterOfMassTransform(body.getWorldTransform());
    body.setRestitution(plan.bounciness);
    body.setFriction(plan.friction);
    body.setDamping(Damping(plan.drag), Damping(plan.angularDrag));
    body.setSleepingThresholds(SleepingSpeed, SleepingSpin);
    // Without this flag, adding the body to the world would replace the plan's gravity with the
    // world's.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBullet(plan.gravity));

    if (plan.motion == BodyPlan::Motion::Kinematic) {
        body.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet works out the velocity of a kinematic body only while it is awake.
        body.setActivationState(DISABLE_DEACTIVATION);
    } else if (plan.parts.size() == 1) {
        const Vector3 extents = SolidExtents(plan.parts.front());
        const float thinnest = std::min({extents.x, extents.y, extents.z});
        // Bullet sweeps the body in steps where it travels further than this. A ball of radius 0.5
        // is swept beyond 0.5 a step, as a sphere of 0.45 that fits inside it.
        body.setCcdMotionThreshold(thinnest);
        body.setCcdSweptSphereRadius(thinnest * 0.9F);
    }
    // Follows the flags because Bullet reads them here, to choose the collision group and whether
    // to set gravity.
    dynamics.state->world.addRigidBody(&body);
}

SimulatedBody::~SimulatedBody() {
    // Has to come before the removal, which takes away the bounds that the query needs. Sleeping
    // bodies that rested on this one would otherwise hang in the air.
    WakeNeighbours();
    dynamics.state->world.removeRigidBody(state->body.get());
}

RigidPose SimulatedBody::GetPlacement() const {
    return FromBullet(state->body->getWorldTransform()) * state->center.Inverted();
}

void SimulatedBody::MoveTo(const RigidPose& placement) {
    btRigidBody& body = *state->body;
    const btTransform target = ToBullet(placement * state->center);
    // An unchanged pose must not wake anything, or bodies resting on an obstacle that is refreshed
    // before every simulation would never sleep.
    if (body.getWorldTransform() == target) return;

    WakeNeighbours();
    if (plan.motion == BodyPlan::Motion::Kinematic) {
        // The pose that Bullet measures from stays behind, so the next step sees the difference as
        // a velocity and pushes with it.
        body.setWorldTransform(target);
    } else {
        body.setCenterOfMassTransform(target);
    }
    dynamics.state->world.updateSingleAabb(&body);
    // The first call woke those around the old place; with the bounds updated, this one reaches
    // those around the new.
    WakeNeighbours();
}

Vector3 SimulatedBody::Velocity() const {
    return FromBullet(state->body->getLinearVelocity());
}

Vector3 SimulatedBody::AngularVelocity() const {
    return FromBullet(state->body->getAngularVelocity());
}

void SimulatedBody::SetVelocities(const Vector3& linear, const Vector3& angular) {
    // RigidBody hands back the velocities it last read, so without this check no body would stay
    // asleep.
    if (linear == Velocity() && angular == AngularVelocity()) return;
    state->body->activate();
    state->body->setLinearVelocity(ToBullet(linear));
    state->body->setAngularVelocity(ToBullet(angular));
}

void SimulatedBody::WakeNeighbours() {
    const btBroadphaseProxy& proxy = *state->body->getBroadphaseHandle();
    Waker waker;
    dynamics.state->broadphase.aabbTest(proxy.m_aabbMin, proxy.m_aabbMax, waker);
}

}  // namespace Vorn::Engine
