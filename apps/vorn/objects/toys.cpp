/*
 * Makes the toys, in two ways. Fireworks and balls are templates, which `ToyTemplates` builds once
 * for a world; the boxes, the balloon and the flare are put straight into a scene. A template's
 * mesh and material are made along with it and captured by its builder, so its instances share
 * them. Physics sees a plain sphere or box instead of the detailed mesh, so a change to a toy's
 * shape may need one to its collider. Two small components adjust that physics to whether a toy is
 * held and who owns it.
 */
#include "apps/vorn/objects/toys.h"

#include <cmath>

#include "apps/vorn/objects/furniture.h"
#include "vorn/engine/audio/audio_source.h"
#include "vorn/engine/core/data/random.h"
#include "vorn/engine/graphics/graphics.h"
#include "vorn/engine/physics/collider.h"
#include "vorn/samples/objects/toys/audio_box.h"
#include "vorn/samples/objects/toys/firework.h"
#include "vorn/samples/objects/toys/follow_graspable.h"
#include "vorn/samples/objects/toys/sample_simple_flare.h"
#include "vorn/samples/objects/toys/simple_basketball.h"

namespace Vorn::App {
namespace {

using namespace Primitives;

constexpr int Coarse = 16;
constexpr Vector3 BoxSize{0.28F, 0.18F, 0.18F};

/// Lets a firework pass through things while a hand moves it: it appears in a hand that is inside the box, and would
/// otherwise knock that off the table. Another peer's touches nothing, or all that wait in one place would touch each
/// other in every step.
class SolidWhenFree final : public Component {
private:
    // Looks again in every step, since this component is not told of a grab, a release or a change
    // of owner.
    void OnPhysicsStep() override {
        auto& collider = Object().Require<Collider>();
        collider.isTrigger = Object().Require<RigidBody>().IsKinematic();
        collider.SetEnabled(Object().Require<Samples::Firework>().owner);
    }
};

/// Keeps another peer's ball still until its first pose. A heap of them in one place would take minutes to push apart.
class StillUnlessOwned final : public Component {
private:
    // Waits for the first frame because a ball can learn of its owner after it is built:
    // `AddTablePeer` calls `OnSpawned` once the child has been added.
    void OnFirstFrame() override {
        if (!Object().Require<Samples::SimpleBasketball>().owner) Object().Require<RigidBody>().SetKinematic(true);
    }
};

/// Each spark fades from `color` to red.
ParticleSystem& AddSparks(SceneObject& parent, float height, float pitch, const Color& color) {
    SceneObject& nozzle = AddAt(parent, "Sparks", {0, height, 0});
    // A pitch of 90 turns the nozzle's z axis straight down, as for the rocket, and -90 turns it
    // up, as for the flare.
    nozzle.GetTransform().SetLocalRotation(Euler(pitch, 0, 0));
    auto& sparks = nozzle.Add<ParticleSystem>();
    sparks.startColor = color;
    sparks.endColor = Color::Hex(0xFF3D2E, 0.6F);
    sparks.sizeOverLife = {{0, 1}, {0.6F, 0.8F}, {1, 0}};
    sparks.acceleration = {0, -2.5F, 0};
    sparks.drag = 1.2F;
    return sparks;
}

MeshData Rocket(const Color& color) {
    MeshData rocket = Cylinder(0.028F, 0.16F, Coarse).Painted(color);
    // This band is 1 mm wider in radius than the body, or their surfaces would coincide and
    // flicker.
    rocket.Append(Cylinder(0.029F, 0.035F, Coarse).Painted(Palette::Stone));
    rocket.Append(Cone(0.038F, 0.08F, 0, Coarse).Painted(Palette::Gold).Moved({0, 0.12F, 0}));
    return rocket;
}

ObjectTemplate FireworkTemplate() {
    // It is held by the end of its stick, which lifts it into view from a hand that hangs low.
    constexpr float Stick = 0.34F;
    MeshData rocket = Rocket(Palette::Coral).Moved({0, Stick, 0}, {}, Vector3(0.8F));
    // The stick reaches from -0.04 to 0.3, while the scaled body starts at 0.276, so the stick's
    // top is hidden inside it. The origin lies 4 cm above the lower end.
    rocket.Append(Cylinder(0.004F, Stick, 6).Painted(Palette::Wood).Moved({0, Stick / 2 - 0.04F, 0}));

    const auto build = [shape = MakeMesh(rocket), look = MakeMaterial()](SceneObject& object) {
        // Out of sight until its owner says where it is; one whose owner has left stays there.
        object.GetTransform().SetLocalPosition({0, -10, 0});
        AddShape(object, "Rocket", shape, look);
        AddSolidBox(object, {0.08F, Stick + 0.18F, 0.08F}, {0, Stick / 2 + 0.05F, 0});

        auto& body = object.Add<RigidBody>();
        body.mass = 0.055F;  // The thrust lifts 76 grams.
        body.drag = 0.3F;
        // Otherwise gravity would pull it further down while it waits out of sight.
        body.SetKinematic(true);

        auto& sparks = AddSparks(object, Stick - 0.07F, 90, Color::Hex(0xFFD84D));
        sparks.rate = 220;
        sparks.spread = 40;
        sparks.speed = {1, 3.5F};
        sparks.size = {0.04F, 0.11F};
        sparks.lifetime = {0.7F, 1.6F};

        object.Add<SolidWhenFree>();
        object.Add<Samples::Firework>();
    };
    return {"Firework", build};
}

struct BallKind {
    float radius;
    float mass;
    float bounciness;
    float drag;
    Color color;
    Color stripes;
    float stripeWidth;
};

/// Three stripes around it, which show how it spins.
MeshData BallShape(const BallKind& kind) {
    MeshData ball = Sphere(kind.radius).Painted(kind.color);
    // `stripeWidth` is the radius of the tube, of which 0.3 stands out of the ball: 1.5 mm on the
    // basketball, 6 mm on the beach ball. The collider ignores this and keeps the plain radius.
    const MeshData stripe = Torus(kind.radius - kind.stripeWidth * 0.7F, kind.stripeWidth).Painted(kind.stripes);
    for (const Vector3& turn : {Vector3(), {90, 0, 0}, {0, 0, 90}}) ball.Append(stripe.Moved({}, Euler(turn)));
    return ball;
}

ObjectTemplate BallTemplate(std::string name, const BallKind& kind) {
    // `kind` is captured by value, as the template outlives the temporary it is built from.
    const auto build = [kind, shape = MakeMesh(BallShape(kind)), look = MakeMaterial()](SceneObject& object) {
        // A little askew, or one ball would come to rest on the very top of the one before.
        const Vector3 askew{Random::Float(-0.03F, 0.03F), 0, Random::Float(-0.03F, 0.03F)};
        object.GetTransform().SetLocalPose(BallDrop + askew, Euler(20, 30, 0));
        AddShape(object, "Ball", shape, look);
        object.Add<SphereCollider>().radius = kind.radius;

        auto& body = object.Add<RigidBody>();
        body.mass = kind.mass;
        body.bounciness = kind.bounciness;
        body.drag = kind.drag;
        body.angularDrag = 0.8F;  // Or it would roll for ever.
        object.Add<Samples::SimpleBasketball>();
        object.Add<StillUnlessOwned>();
    };
    return {std::move(name), build};
}

/// A loop of plucked notes.
std::shared_ptr<AudioClip> Tune() {
    constexpr int Rate = 22'050;
    // A quarter of a second, rounded down to 5512 samples; the sixteen notes make a loop of 88192,
    // just under 4 seconds.
    constexpr int Beat = Rate / 4;
    constexpr std::array Semitones{0, 4, 7, 12, 9, 7, 4, 7, 2, 5, 9, 14, 12, 9, 7, 4};

    std::vector<float> samples(Semitones.size() * Beat);
    for (std::size_t note = 0; note < Semitones.size(); ++note) {
        const float hertz = 523.25F * std::exp2(static_cast<float>(Semitones[note]) / 12);
        // A note rings for four beats, and so sounds on under the three that follow it.
        for (int i = 0; i < 4 * Beat; ++i) {
            const float time = static_cast<float>(i) / Rate;
            // Rises within 1/300 of a second, as a sudden start would click, and decays to about
            // 0.0025 of its strength by the end of the fourth beat, where it is cut off. Even with
            // four notes overlapping, the sum stays below 0.5, well short of clipping at 1.
            const float loudness = 0.3F * std::min(time * 300, 1.0F) * std::exp(-6 * time);
            const float phase = 2 * Pi * hertz * time;
            // The index wraps round, so that the last notes ring on into the start of the loop:
            // the second beat of note 15 begins at 88192, which becomes sample 0. Without this the
            // tune would break off at each repeat.
            samples[(note * Beat + i) % samples.size()] += loudness * (std::sin(phase) + 0.25F * std::sin(2 * phase));
        }
    }
    return std::make_shared<AudioClip>("Tune", std::move(samples), Rate);
}

SceneObject& AddBox(SceneObject& parent, std::string name, const Vector3& place, const Color& color,
                    const MeshData& trim) {
    const MeshData shape = RoundedBox(BoxSize, 0.02F).Painted(color).Append(trim);
    // `place` is where the box stands, while its mesh and collider are centred on its origin,
    // hence the half height. `trim` has to be in those centred coordinates too.
    SceneObject& box = AddShape(parent, std::move(name), shape, {}, place + Vector3(0, BoxSize.y / 2, 0)).Object();
    AddSolidBox(box, BoxSize);
    box.Add<RigidBody>();
    return box;
}

}  // namespace

// A ball's radius has to stay below the hoop's clear opening, which is 0.27 less 0.016, or 0.254;
// the beach ball comes closest at 0.2.
ToyTemplates::ToyTemplates()
    : firework(FireworkTemplate()),
      basketball(BallTemplate("Basketball", {.radius = 0.12F,
                                             .mass = 0.6F,
                                             .bounciness = 0.78F,
                                             .drag = 0.05F,
                                             .color = Color::Hex(0xE8743B),
                                             .stripes = Color::Hex(0x3A2418),
                                             .stripeWidth = 0.005F})),
      beachBall(BallTemplate("Beach Ball", {.radius = 0.2F,
                                            .mass = 0.15F,
                                            .bounciness = 0.65F,
                                            .drag = 0.9F,
                                            .color = Palette::Stone,
                                            .stripes = Palette::Teal,
                                            .stripeWidth = 0.02F})),
      bouncyBall(BallTemplate("Bouncy Ball", {.radius = 0.07F,
                                              .mass = 0.2F,
                                              .bounciness = 0.92F,
                                              .drag = 0.05F,
                                              .color = Color::Hex(0xC6E04A),
                                              .stripes = Palette::Stone,
                                              .stripeWidth = 0.004F})) {}

std::vector<ObjectTemplate> SpawnableTemplates() {
    const auto& toys = ToyTemplates::Current();
    return {toys.firework, toys.basketball, toys.beachBall, toys.bouncyBall};
}

SceneObject& AddFireworksBox(SceneObject& parent, const Vector3& place) {
    MeshData trim = Box({BoxSize.x + 0.004F, 0.04F, BoxSize.z + 0.004F}).Painted(Palette::Gold);
    float x = -0.08F;
    for (const Color& color : {Palette::Teal, Palette::Accent, Palette::Leaf}) {
        trim.Append(Rocket(color).Moved({x, 0.12F, 0}, Euler(0, 90, 0), Vector3(0.85F)));
        x += 0.08F;
    }
    SceneObject& box = AddBox(parent, "Fireworks Box", place, Palette::Coral, trim);
    // The rockets are part of the one collider, since a hand that touched two would use the box twice.
    constexpr float Rockets = 0.14F;
    auto& collider = box.Require<BoxCollider>();
    // The box grows upwards only: its centre rises by half of what the height gains, so it spans
    // -0.09 to 0.23 and its base stays where it was.
    collider.size.y += Rockets;
    collider.center.y += Rockets / 2;
    box.Add<Samples::FireworksBox>().FireworkTemplate = ToyTemplates::Current().firework;
    return box;
}

SceneObject& AddMusicBox(SceneObject& parent, const Vector3& place) {
    MeshData speaker = Cylinder(0.052F, 0.01F).Painted(Palette::Slate);
    speaker.Append(Torus(0.052F, 0.006F).Painted(Palette::Stone)).Append(Sphere(0.018F, Coarse).Painted(Palette::Gold));
    // Half of this upright ring is buried in the box; the rest shows as a handle.
    MeshData trim = Torus(0.07F, 0.009F).Painted(Palette::Slate).Moved({0, BoxSize.y / 2, 0}, Euler(90, 0, 0));
    for (const float x : {-0.067F, 0.067F}) trim.Append(speaker.Moved({x, 0, -BoxSize.z / 2}, Euler(90, 0, 0)));

    SceneObject& box = AddBox(parent, "Music Box", place, Palette::Teal, trim);
    box.Add<AudioSource>([](AudioSource& source) {
        source.clip = Tune();
        source.loop = true;
        source.spatialBlend = 1;
    });
    box.Add<Samples::AudioBox>();
    return box;
}

SceneObject& AddBalloon(SceneObject& parent, const Vector3& place) {
    constexpr float Radius = 0.12F;
    constexpr float Height = 0.33F;
    MeshData shape = Sphere(Radius).Moved({}, {}, {1, 1.15F, 1});
    // Painted before the string is added, since painting recolours the whole mesh.
    shape = shape.Append(Cone(0.018F, 0.03F, 0, Coarse).Moved({0, -0.145F, 0})).Painted(Palette::Gold);
    shape.Append(Cylinder(0.003F, Height, 6).Painted(Palette::Stone).Moved({0, -Height / 2, 0}));

    // Raised by the string's length, so that the string's lower end touches `place`.
    SceneObject& balloon = AddShape(parent, "Balloon", shape, {.gloss = 0.8F}, place + Vector3(0, Height, 0)).Object();
    // One sphere approximates the stretched shape: 0.132 lies between its 0.12 across and its
    // 0.138 upwards.
    balloon.Add<SphereCollider>().radius = Radius * 1.1F;
    balloon.Add<Samples::FollowGraspable>();
    return balloon;
}

SceneObject& AddFlare(SceneObject& parent, const Vector3& place) {
    constexpr float Length = 0.3F;
    // The holder's origin is half a flare above `place`. This lowers the foot so that its base, at
    // -0.15, is level with `place` and the flare stands 6 cm deep in it.
    const MeshData foot = Cone(0.075F, 0.06F, 0.04F).Moved({0, 0.03F - Length / 2, 0});
    SceneObject& holder =
        AddShape(parent, "Flare Holder", foot, {.color = Palette::Slate}, place + Vector3(0, Length / 2, 0)).Object();

    // The caller gets the flare itself, not the holder.
    return holder.AddChild("Flare", [](SceneObject& flare) {
        MeshData stick = Cylinder(0.028F, Length, Coarse).Painted(Color::Hex(0xD93A3A));
        stick.Append(Cylinder(0.029F, 0.05F, Coarse).Painted(Palette::Stone).Moved({0, 0.04F, 0}));
        stick.Append(Cylinder(0.032F, 0.035F, Coarse).Painted(Palette::Slate).Moved({0, Length / 2 - 0.015F, 0}));
        AddShape(flare, "Stick", stick, {});
        AddSolidBox(flare, {0.065F, Length, 0.065F});
        flare.Add<RigidBody>().mass = 0.3F;

        auto& sparks = AddSparks(flare, Length / 2, -90, Color::Hex(0xFFE3A3));
        sparks.playOnCreate = true;
        // The system plays from the start, but gives off nothing until emission is switched on.
        sparks.emissionEnabled = false;
        sparks.rate = 300;
        sparks.spread = 18;
        sparks.size = {0.015F, 0.045F};
        sparks.lifetime = {0.4F, 0.9F};
        flare.Add<Samples::SampleSimpleFlare>();
    });
}

}  // namespace Vorn::App
