#include "vorn/samples/objects/boids/boids.h"

#include <algorithm>
#include <cmath>

#include "vorn/engine/core/data/random.h"

namespace Vorn::Samples::Boids {
namespace {

/// A longer step would throw the boids far out of their box.
constexpr float LongestStep = 0.1F;

const Vector3& PositionOf(const BoidState& boid) {
    return boid.GetTransform().LocalPosition();
}

Vector3 RandomPointIn(const Bounds& box) {
    Vector3 point;
    for (int axis = 0; axis < 3; ++axis) point[axis] = Random::Float(box.Min()[axis], box.Max()[axis]);
    return point;
}

}  // namespace

void Boids::OnCreate() {
    for (int i = 0; i < numberLocalBoids; ++i) {
        SceneObject& boid = World::Current().ActiveScene().AddObject(boidTemplate);
        boid.SetParent(&Object(), Keep::WorldPose);
        boid.GetTransform().SetLocalPosition(RandomPointIn(bounds));
        boids.emplace_back(boid);
    }
}

void Boids::OnFrame() {
    if (numberLocalBoids <= 0 || boids.empty()) return;
    const float seconds = std::min(Time::Delta(), LongestStep);
    const Neighbours neighbours = VisibleBoids();

    Vector3 positionSum;
    Vector3 velocitySum;
    for (const BoidState* neighbour : neighbours) {
        positionSum += PositionOf(*neighbour);
        velocitySum += neighbour->velocity;
    }
    const Vector3 centre = positionSum * (1 / static_cast<float>(neighbours.size()));
    const Vector3 shared = velocitySum * (seconds * inertia_factor);

    // Every boid of the flock, one after another, so that each is pushed by those before it from where they have just
    // moved to; only the first `numberLocalBoids` of each flock are seen.
    for (const auto& object : boids) {
        auto& boid = object->Require<BoidState>();
        boid.velocity += (centre - PositionOf(boid)) * (seconds * pull_factor);
        boid.velocity += shared;
        boid.velocity += Separation(boid, neighbours) * (seconds * proximity_factor);
        Move(boid, seconds);
    }
}

std::span<const Ref<SceneObject>> Boids::SeenBoids() const {
    return std::span(boids).first(std::clamp<std::size_t>(std::max(numberLocalBoids, 0), 0, boids.size()));
}

Boids::Neighbours Boids::VisibleBoids() const {
    const SceneObject* parent = Object().Parent();
    using Flocks = std::vector<const Boids*>;
    const Flocks flocks = globalInfluence && parent ? parent->FindAllInSubtree<const Boids>() : Flocks{this};

    Neighbours visible;
    for (const Boids* flock : flocks) {
        for (const auto& boid : flock->SeenBoids()) visible.push_back(&boid->Require<BoidState>());
    }
    return visible;
}

Vector3 Boids::Separation(const BoidState& boid, const Neighbours& neighbours) const {
    // A boid that is seen is among its own neighbours, where it adds nothing.
    Vector3 sum;
    for (const BoidState* neighbour : neighbours) {
        const Vector3 away = PositionOf(boid) - PositionOf(*neighbour);
        if (glm::length(away) < proximity_distance) sum += away;
    }
    return sum;
}

void Boids::Move(BoidState& boid, float seconds) const {
    const float speed = glm::length(boid.velocity);
    // Poses from far enough away overflow the sums, and a velocity that is not a number would stay so for good.
    if (!std::isfinite(speed)) boid.velocity = {};
    if (speed > max_velocity) boid.velocity *= max_velocity / speed;

    const Vector3 position = PositionOf(boid) + boid.velocity * seconds;
    boid.GetTransform().SetLocalPosition(position);
    for (int axis = 0; axis < 3; ++axis) {
        if (position[axis] > bounds.Max()[axis]) boid.velocity[axis] *= -1;
        if (position[axis] < bounds.Min()[axis]) boid.velocity[axis] *= -1;
    }
}

}  // namespace Vorn::Samples::Boids
