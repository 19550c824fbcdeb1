#pragma once

#include <memory>
#include <vector>

#include "vorn/engine/physics/volume.h"

namespace Vorn::Engine {

/// Bullet's world, in the engine's terms. Everything that it is given must be usable.
class Dynamics {
public:
    Dynamics();
    ~Dynamics();

    void Step(float seconds);
    bool Overlap(const Volume& a, const Volume& b);

private:
    friend class SimulatedBody;
    struct State;

    std::unique_ptr<State> state;
};

/// All about a simulated body that cannot change while it exists.
struct BodyPlan {
    enum class Motion { Fixed, Kinematic, Dynamic };

    bool operator==(const BodyPlan&) const = default;

    Motion motion = Motion::Fixed;
    std::vector<Volume> parts;  ///< Relative to the body.
    float mass = 0;
    float drag = 0;
    float angularDrag = 0;
    // Those of two touching bodies multiply, so with 1 the other body decides.
    float bounciness = 1;
    float friction = 1;
    Vector3 gravity;
};

/// A body that is in the simulation for as long as it exists.
class SimulatedBody {
public:
    SimulatedBody(Dynamics& dynamics, BodyPlan plan, const RigidPose& placement);
    ~SimulatedBody();

    const BodyPlan& Plan() const { return plan; }

    RigidPose GetPlacement() const;
    /// A kinematic body travels there in the next step, pushing what is in its way; the others jump.
    void MoveTo(const RigidPose& placement);

    Vector3 Velocity() const;
    /// In radians a second.
    Vector3 AngularVelocity() const;
    /// Wakes the body, if that is a change.
    void SetVelocities(const Vector3& linear, const Vector3& angular);

private:
    struct State;

    void WakeNeighbours();

    Dynamics& dynamics;
    BodyPlan plan;
    std::unique_ptr<State> state;
};

}  // namespace Vorn::Engine
