/*
 * Defines how a flock looks and flies, and gives it to a `BoidsManager` as nested templates: the
 * flock's template holds the boid's. Each boid has a `BoidState` and, below it, a `Bird` that is
 * purely for show. `Bird` takes its heading from how far it has moved since the last late frame,
 * so it needs nothing from whatever moves the boid, be it this peer or another.
 */
#include <cmath>

#include "apps/vorn/objects/furniture.h"
#include "apps/vorn/scenes/sample_scenes.h"
#include "vorn/engine/core/data/random.h"
#include "vorn/engine/graphics/graphics.h"
#include "vorn/samples/objects/boids/boids_manager.h"
#include "vorn/samples/objects/boids/boids_transforms_component.h"

namespace Vorn::App {
namespace {

using namespace Primitives;
using namespace Samples::Boids;

/// The look of a boid, which by itself has only a position: it faces the way it goes, and beats its wings.
class Bird final : public Component {
public:
    Ref<Transform> leftWing;
    Ref<Transform> rightWing;

private:
    void OnFirstFrame() override {
        // The flock is looked up among the ancestors, so the bird must already hang below it, with
        // both wings attached for the material to reach them.
        const bool mine = Object().RequireInAncestors<Boids>().local;
        const auto plumage = MakeMaterial({.color = mine ? Palette::Coral : Palette::Accent});
        for (auto* part : Object().FindAllInSubtree<Renderer>()) part->material = plumage;
        // Without this the first step would be measured from an unset position, and the bird would
        // start by turning the wrong way.
        lastPosition = GetTransform().Position();
    }

    void OnLateFrame() override {
        Transform& transform = GetTransform();
        // `std::exchange` stores the new position and yields the old one, so `step` is the
        // movement since the last late frame.
        const Vector3 step = transform.Position() - std::exchange(lastPosition, transform.Position());
        // Turns part of the way each frame: at 60 frames a second the share is 6 / 60, a tenth of
        // what remains, which smooths out sudden changes of course.
        transform.SetRotation(Slerp(transform.Rotation(), LookRotation(step), 6 * Time::Delta()));

        // Thirteen radians a second is about two beats. Wrapping at a full turn keeps the number
        // small, so that it stays precise over a long run.
        beat = std::fmod(beat + 13 * Time::Delta(), 2 * Pi);
        // The wings lie on opposite sides, so opposite angles raise and lower them together.
        leftWing->SetLocalRotation(Euler(0, 0, -40 * std::sin(beat)));
        rightWing->SetLocalRotation(Euler(0, 0, 40 * std::sin(beat)));
    }

    Vector3 lastPosition;
    // A random start keeps the flock from beating in unison.
    float beat = Random::Float(0, 2 * Pi);
};

MeshData Oval(const Vector3& place, const Vector3& radii, float yaw = 0) {
    return Sphere(1, 10).Moved(place, Euler(0, yaw, 0), radii);
}

ObjectTemplate BoidTemplate() {
    MeshData torso = Oval({}, {0.05F, 0.05F, 0.14F});
    torso.Append(Oval({0, 0.025F, 0.13F}, Vector3(0.042F))).Append(Oval({0, 0, -0.16F}, {0.05F, 0.008F, 0.08F}));
    torso.Append(Cone(0.016F, 0.06F, 0, 6).Painted(Palette::Slate).Moved({0, 0.02F, 0.19F}, Euler(90, 0, 0)));
    // `side` mirrors both the place and the yaw. The offset is in the mesh, so the wing's own
    // origin stays at the middle of the body and its rotation swings it from there.
    const auto wing = [](float side) {
        return MakeMesh(Oval({side * 0.15F, 0, -0.01F}, {0.16F, 0.01F, 0.065F}, side * 18));
    };

    // The meshes are made once and captured, so that every boid built from this template shares
    // them.
    const auto build = [body = MakeMesh(torso), left = wing(-1), right = wing(1)](SceneObject& boid) {
        boid.Add<BoidState>();
        SceneObject& look = AddShape(boid, "Bird", body, nullptr).Object();
        auto& bird = look.Add<Bird>();
        bird.leftWing = AddShape(look, "Left Wing", left, nullptr).GetTransform();
        bird.rightWing = AddShape(look, "Right Wing", right, nullptr).GetTransform();
    };
    return {"Boid", build};
}

ObjectTemplate FlockTemplate() {
    const auto build = [boid = BoidTemplate()](SceneObject& object) {
        auto& flock = object.Add<Boids>();
        flock.boidTemplate = boid;
        flock.numberLocalBoids = 30;
        flock.bounds = {.center = {0, 4.2F, 7.5F}, .extents = {5.5F, 2.4F, 3}};
        flock.inertia_factor = 0.004F;
        flock.pull_factor = 1.3F;
        flock.proximity_distance = 0.7F;
        flock.proximity_factor = 3.5F;
        flock.max_velocity = 2.4F;
        object.Add<BoidsTransformsComponent>();
    };
    return {"Flock", build};
}

void BuildExhibit(SceneObject& exhibit) {
    exhibit.AddChild("Flocks").Add<BoidsManager>().boidsTemplate = FlockTemplate();
    AddGuide(exhibit, {-1.5F, 1.2F, 2.8F}, "Boids",
             "Everyone in the room brings a flock. Yours is orange, and the others' are blue.\n\n"
             "Each peer steers its own birds and sends their poses, and all the flocks fly as one. Have someone join "
             "your room to see them mingle.");
}

}  // namespace

SceneDefinition BoidsScene() {
    return ExhibitScene("Boids", "scenes/boids", BuildExhibit);
}

}  // namespace Vorn::App
