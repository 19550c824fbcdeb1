#pragma once

#include <span>

#include "vorn/engine/core/math/shapes.h"
#include "vorn/networking/networking.h"

namespace Vorn::Samples::Boids {

/// Makes its object a boid.
class BoidState final : public Component {
public:
    Vector3 velocity;
};

/// One flock. Every frame its boids steer towards the centre of all the boids they see, take on a share of those
/// boids' velocities, push away from near neighbours, and turn back at the walls of a box.
///
/// The copy of another peer's flock flies by the same rules, between the poses that it receives. Flocks compare their
/// boids' local positions, so those that see each other should share one place.
class Boids final : public Component, public Messaging::INetworkObject {
public:
    ObjectTemplate boidTemplate;  ///< With a `BoidState` on its root. Read at creation.
    /// How many boids are made at creation and scattered through the box. Read again at every step: all of them fly,
    /// but only the first that many are seen by the flocks, and with 0 or fewer the flock stands still.
    int numberLocalBoids = 10;

    Bounds bounds;                  ///< In the flock's own frame.
    bool globalInfluence = true;    ///< Whether it sees all the flocks below its parent, or only itself.
    float inertia_factor = 0.005F;  ///< The weight of the sum of all velocities.
    float pull_factor = 1;          ///< The weight of the pull towards the centre.
    float proximity_distance = 5;   ///< How near a neighbour must be to push.
    float proximity_factor = 2.5F;  ///< The weight of that push.
    float bound_velocity = 0.2F;    ///< Has no effect.
    float max_velocity = 15;

    std::vector<Ref<SceneObject>> boids;
    bool local = false;  ///< Whether this peer sends the flock's poses.

    Messaging::NetworkId Id() const override { return id; }
    void SetId(Messaging::NetworkId value) { id = value; }

private:
    using Neighbours = std::vector<const BoidState*>;

    void OnCreate() override;
    void OnFrame() override;

    std::span<const Ref<SceneObject>> SeenBoids() const;
    Neighbours VisibleBoids() const;
    Vector3 Separation(const BoidState& boid, const Neighbours& neighbours) const;
    void Move(BoidState& boid, float seconds) const;

    Messaging::NetworkId id;
};

}  // namespace Vorn::Samples::Boids
