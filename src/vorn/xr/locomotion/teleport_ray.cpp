/*
 * Traces a ballistic arc in short straight pieces while the button is held, and reports its target
 * on release. The button listener switches isTeleporting, which OnFrame reads to compute and show
 * the arc. ComputeArc leaves its result in teleportLocationValid and teleportLocation, so a
 * release reports the target of the arc computed last and casts nothing itself.
 */
#include "vorn/xr/locomotion/teleport_ray.h"

#include "vorn/engine/physics/physics.h"
#include "vorn/xr/hands/hand_events.h"

namespace Vorn::XR {
namespace {

constexpr float LineWidth = 0.01F;

}  // namespace

void TeleportRay::UpdateTeleport(bool teleporterActivation) {
    if (!teleporterActivation && teleportLocationValid) OnTeleport.Raise(teleportLocation);
    isTeleporting = teleporterActivation;
}

void TeleportRay::ComputeArc() {
    // With 50 segments a step is 0.02 s: at a speed of 8 the first piece is 0.16 long, and a curve
    // of 20 takes 0.4 off the vertical speed each time.
    const float step = 1 / static_cast<float>(segments);
    Vector3 velocity = GetTransform().Forward() * range;
    std::vector<Vector3>& points = renderer->points;
    points.assign(1, GetTransform().Position());
    teleportLocationValid = false;
    bool collided = false;

    // Starts at 1 because the origin is already the first point.
    for (int i = 1; i < segments && !teleportLocationValid; ++i) {
        const Vector3 next = points.back() + velocity * step;
        velocity.y -= curve * step;
        const auto hit = Physics::Current().Linecast(points.back(), next);
        // An untagged collider does not stop the arc. It is only remembered for the colour.
        collided = collided || hit;
        teleportLocationValid = hit && hit->collider->Object().tag == Tag;
        if (teleportLocationValid) teleportLocation = hit->point;
        points.push_back(teleportLocationValid ? teleportLocation : next);
    }

    renderer->startWidth = renderer->endWidth = LineWidth;
    renderer->material->color = teleportLocationValid ? validColour : collided ? collisionColour : invalidColour;
}

void TeleportRay::OnCreate() {
    renderer = Object().Require<LineRenderer>();
    // ComputeArc fills the points with world positions.
    renderer->worldSpace = true;
}

void TeleportRay::OnFirstFrame() {
    for (IPrimaryButtonProvider* provider : Object().FindAllInAncestors<IPrimaryButtonProvider>()) {
        provider->PrimaryButtonPress().AddListener(this, &TeleportRay::UpdateTeleport);
    }
}

void TeleportRay::OnFrame() {
    if (isTeleporting) ComputeArc();
    renderer->SetEnabled(isTeleporting);
}

}  // namespace Vorn::XR
