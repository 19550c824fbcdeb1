#pragma once

#include <limits>

#include "vorn/engine/core/scene/world.h"
#include "vorn/engine/physics/collider.h"
#include "vorn/engine/physics/rigid_body.h"

namespace Vorn::Engine {

enum class Triggers { Hit, Ignore };

/// Which colliders a cast can hit.
struct CastFilter {
    LayerMask layers = Layers::Raycastable;
    Triggers triggers = Triggers::Hit;
};

struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

/// Moves the rigid bodies, reports trigger contacts and answers casts. Main thread only.
///
/// A body or collider whose pose is not finite, or absurdly far away, takes no part until that is put right.
class Physics final : public Service {
public:
    static constexpr float Unlimited = std::numeric_limits<float>::infinity();

    Vector3 gravity{0, -9.81F, 0};
    bool autoSimulate = true;        ///< When false, time passes only in `Simulate`.
    bool autoSyncTransforms = true;  ///< When false, casts see what the last `SyncTransforms` or step saw.

    Physics();
    ~Physics() override;

    static Physics& Current() { return World::Current().Use<Physics>(); }

    /// The nearest hit. A collider that the ray starts inside is not hit.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Unlimited, const CastFilter& filter = {});
    std::optional<RaycastHit> Linecast(const Vector3& from, const Vector3& to, const CastFilter& filter = {});

    void SyncTransforms();

    /// Advances the bodies from where their transforms are, by at most `Time::MaxDelta`, then reports the contacts.
    void Simulate(float seconds);

private:
    friend class Collider;
    friend class RigidBody;

    struct PlacedCollider {
        Collider* collider;
        Volume volume;
    };

    struct Contact {
        bool operator==(const Contact& other) const {
            return (a == other.a && b == other.b) || (a == other.b && b == other.a);
        }

        Ref<Collider> a;
        Ref<Collider> b;
    };

    void OnPoll() override;
    void OnSimulate(float seconds) override;
    void OnAnimate() override;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(RigidBody& body) { bodies.push_back(&body); }
    void Remove(RigidBody& body) { std::erase(bodies, &body); }

    std::vector<Contact> FindContacts() const;
    void ReportContacts();
    void Begin(const Contact& contact);
    void End(const Contact& contact);

    std::unique_ptr<Dynamics> dynamics;
    std::vector<PlacedCollider> colliders;
    std::vector<RigidBody*> bodies;
    std::vector<Contact> contacts;
    bool simulatedThisStep = false;
    bool keepsPace = false;  ///< The last physics step moved the bodies, so there are two poses to blend.
};

}  // namespace Vorn::Engine
