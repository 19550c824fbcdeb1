/*
 * Keeps the enabled colliders with their world volumes, and answers casts from that list without
 * asking Bullet. Simulate brings obstacles and bodies up to date with their transforms, steps
 * Dynamics, writes the results back, and then compares the volumes to find which trigger contacts
 * began or ended. Around the physics steps, OnPoll puts bodies on their latest simulated pose and
 * OnAnimate shows them between the last two. Listeners are called in the middle of this work and
 * may change the colliders and contacts.
 */
#include "vorn/engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "vorn/engine/physics/dynamics.h"

namespace Vorn::Engine {
namespace {

bool Admits(const CastFilter& filter, const Collider& collider) {
    return (filter.layers & Layers::Mask(collider.Object().layer)) != 0 &&
           (filter.triggers == Triggers::Hit || !collider.isTrigger);
}

bool Intersect(const Bounds& a, const Bounds& b) {
    // Growing one box by the other's half extents leaves a point to test. Half extents of 1 and 2
    // with centres 2.5 apart on an axis overlap there, since 2.5 is less than 3.
    return Bounds{a.center, a.extents + b.extents}.Contains(b.center);
}

/// The object that a collider moves with.
SceneObject& Carrier(const Collider& collider) {
    const RigidBody* body = collider.AttachedBody();
    return body ? body->Object() : collider.Object();
}

/// Who hears of a contact: each collider's object and, where that is another, its body's.
std::vector<std::pair<SceneObject*, Collider*>> Audience(Collider& a, Collider& b) {
    std::vector<std::pair<SceneObject*, Collider*>> audience{{&a.Object(), &b}, {&b.Object(), &a}};
    if (&Carrier(a) != &a.Object()) audience.emplace_back(&Carrier(a), &b);
    if (&Carrier(b) != &b.Object()) audience.emplace_back(&Carrier(b), &a);
    return audience;
}

}  // namespace

Physics::Physics() : dynamics(std::make_unique<Dynamics>()) {}

Physics::~Physics() = default;

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, const CastFilter& filter) {
    if (!IsFinite(ray.origin) || !IsFinite(ray.direction)) return std::nullopt;
    if (autoSyncTransforms) SyncTransforms();

    std::optional<RaycastHit> nearest;
    for (const auto& [collider, volume] : colliders) {
        if (!Admits(filter, *collider) || !volume.IsUsable()) continue;
        const auto hit = volume.Raycast(ray);
        // Starts from the caller's limit and tightens with each hit. Of two hits at the same
        // distance, the later collider in the list wins.
        if (hit && hit->distance <= (nearest ? nearest->distance : maxDistance)) {
            nearest = RaycastHit{collider, ray.PointAt(hit->distance), hit->normal, hit->distance};
        }
    }
    return nearest;
}

std::optional<RaycastHit> Physics::Linecast(const Vector3& from, const Vector3& to, const CastFilter& filter) {
    return Raycast(Ray(from, to - from), glm::distance(from, to), filter);
}

void Physics::SyncTransforms() {
    for (auto& [collider, volume] : colliders) volume = collider->WorldVolume();
}

void Physics::Simulate(float seconds) {
    // Put this way round, the test turns away NaN as well as zero and negative times.
    if (!(seconds > 0)) return;
    seconds = std::min(seconds, Time::MaxDelta);

    for (const auto& placed : colliders) placed.collider->UpdateObstacle(*dynamics);
    for (RigidBody* body : bodies) body->BeginStep(*dynamics, gravity, seconds);
    // Time worth 2.4 physics steps is taken as two steps of 1.2 each, so that none is left over;
    // the shortest time still gets one step.
    const long steps = std::max(1L, std::lround(seconds / Time::PhysicsStep));
    for (long step = 0; step < steps; ++step) dynamics->Step(seconds / static_cast<float>(steps));
    for (RigidBody* body : bodies) body->EndStep();
    simulatedThisStep = true;

    // FindContacts reads the stored volumes, which must follow the bodies first.
    SyncTransforms();
    ReportContacts();
}

void Physics::OnPoll() {
    simulatedThisStep = false;
    // Replaces the blended pose from OnAnimate, so that the coming steps start from the simulated
    // one.
    for (RigidBody* body : bodies) body->Show(1);
}

void Physics::OnSimulate(float seconds) {
    if (autoSimulate) Simulate(seconds);
    // Clearing the flag makes each physics step prove anew that bodies were simulated, be it here
    // or by a call to Simulate since the last one.
    keepsPace = std::exchange(simulatedThisStep, false);
}

void Physics::OnAnimate() {
    if (!keepsPace) return;
    const std::chrono::duration<float> sinceStep = World::Current().GetFrameClock().unsimulated;
    // With half a physics step gone by since the last one, bodies appear halfway between their
    // previous and current poses.
    for (RigidBody* body : bodies) body->Show(sinceStep.count() / Time::PhysicsStep);
}

void Physics::Add(Collider& collider) {
    colliders.push_back({&collider, collider.WorldVolume()});
}

void Physics::Remove(Collider& collider) {
    std::erase_if(colliders, [&](const PlacedCollider& placed) { return placed.collider == &collider; });
    // Goes through a copy, since End erases from `contacts` and its listeners may change them too.
    for (const Contact& contact : std::vector(contacts)) {
        if (contact.a.Get() == &collider || contact.b.Get() == &collider) End(contact);
    }
}

std::vector<Physics::Contact> Physics::FindContacts() const {
    std::vector<Bounds> bounds;
    bounds.reserve(colliders.size());
    for (const auto& placed : colliders) bounds.push_back(placed.volume.GetBounds());

    std::vector<Contact> found;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        const auto& [trigger, space] = colliders[i];
        if (!trigger->isTrigger || !space.IsUsable()) continue;
        for (std::size_t j = 0; j < colliders.size(); ++j) {
            const auto& [other, volume] = colliders[j];
            // Two triggers at 0 and 2 are tested when i is 0 and skipped when i is 2. This also
            // keeps a trigger from meeting itself. A solid collider is tested at any index, as the
            // outer loop passes it over.
            const bool alreadyTested = other->isTrigger && j <= i;
            if (alreadyTested || !Intersect(bounds[i], bounds[j]) || !volume.IsUsable()) continue;
            if (&Carrier(*trigger) != &Carrier(*other) && dynamics->Overlap(space, volume)) {
                found.push_back({trigger, other});
            }
        }
    }
    return found;
}

void Physics::ReportContacts() {
    // Whoever is told may disable or destroy colliders, so each change is checked and made just before it is told.
    const std::vector<Contact> found = FindContacts();
    for (const Contact& contact : std::vector(contacts)) {
        // Contacts compare equal in either order, so a pair of triggers found the other way round
        // carries on.
        if (std::ranges::find(found, contact) == found.end()) End(contact);
    }
    for (const Contact& contact : found) Begin(contact);
}

void Physics::Begin(const Contact& contact) {
    const auto takesPart = [](const Ref<Collider>& collider) { return collider && collider->IsActiveAndEnabled(); };
    // A listener told earlier may have disabled one of the two, or begun this contact already by
    // calling Simulate itself.
    if (!takesPart(contact.a) || !takesPart(contact.b) || std::ranges::count(contacts, contact) > 0) return;
    contacts.push_back(contact);
    for (const auto& [object, other] : Audience(*contact.a, *contact.b)) {
        // Checked again for each listener, as the one before may have disabled or destroyed a
        // collider.
        if (takesPart(contact.a) && takesPart(contact.b)) object->NotifyTriggerBegin(*other);
    }
}

void Physics::End(const Contact& contact) {
    // Erasing first makes sure that an end is told once, even if a listener's action leads back
    // here. A contact with an empty reference goes without notice.
    if (std::erase(contacts, contact) == 0 || !contact.a || !contact.b) return;
    for (const auto& [object, other] : Audience(*contact.a, *contact.b)) object->NotifyTriggerEnd(*other);
}

}  // namespace Vorn::Engine
