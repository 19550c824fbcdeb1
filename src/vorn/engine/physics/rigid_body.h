#pragma once

#include <memory>

#include "vorn/engine/core/scene/component.h"
#include "vorn/engine/physics/volume.h"

namespace Vorn::Engine {

class Dynamics;
class SimulatedBody;
struct BodyPlan;

enum class ForceMode {
    Continuous,      ///< In newtons, acting throughout the next physics step.
    VelocityChange,  ///< In metres a second, at once and whatever the mass.
};

/// Lets the simulation move its object, shaped by the solid colliders on and below it. Setting the transform puts the
/// body there with the velocity it has. The fields may change at any time.
///
/// Steps and frames do not keep pace, so from animation to the end of the frame the transform holds a pose between the
/// last two steps. In `OnPhysicsStep` and `OnFrame` it holds the simulated one.
class RigidBody final : public Component {
public:
    float mass = 1;             ///< In kilograms.
    float drag = 0;             ///< The rate at which speed decays, per second.
    float angularDrag = 0.05F;  ///< The same for spin.
    float bounciness = 0;       ///< The share of its speed with which it rebounds; a little less when fast.
    float friction = 0.6F;
    bool useGravity = true;

    RigidBody();
    ~RigidBody() override;

    /// A kinematic body is moved by its transform alone. It pushes others, takes no forces and has no velocity.
    bool IsKinematic() const { return kinematic; }
    void SetKinematic(bool value);

    /// Where the simulation has it, at any point of the frame.
    Vector3 Position() const { return WasMoved() ? PoseOf(GetTransform()).position : current.position; }

    /// What is not finite is ignored, here and in `AddForce`.
    const Vector3& Velocity() const { return velocity; }
    void SetVelocity(const Vector3& value);

    void AddForce(const Vector3& amount, ForceMode mode = ForceMode::Continuous);

private:
    friend class Physics;

    void OnEnable() override;
    void OnDisable() override;

    void BeginStep(Dynamics& dynamics, const Vector3& gravity, float seconds);
    void EndStep();
    BodyPlan MakePlan(const Vector3& gravity) const;

    /// Puts the transform `blend` of the way from the last step but one to the last, unless someone else has moved it.
    void Show(float blend);
    bool WasMoved() const { return shown != PoseOf(GetTransform()); }

    std::unique_ptr<SimulatedBody> simulated;
    RigidPose previous;
    RigidPose current;
    std::optional<RigidPose> shown;  ///< The transform as this last left it.
    Vector3 velocity;
    Vector3 angularVelocity;
    Vector3 force;
    bool kinematic = false;
};

}  // namespace Vorn::Engine
