#pragma once

#include "vorn/engine/core/scene/scene_object.h"
#include "vorn/networking/ids/network_id.h"

namespace Vorn::Samples {

/// The component by which a template can be spawned. Both calls come before the new object's first frame.
class ISpawnable {
public:
    virtual ~ISpawnable() = default;

    /// The id is the same on every peer.
    virtual void SetId(Messaging::NetworkId id) = 0;

    /// `local` is true on the one peer that asked for the object.
    virtual void OnSpawned(bool local) = 0;

    /// The peer has left the room that the object belongs to, and the object is put away, inactive, until the peer
    /// comes back. One that this peer moves for the others gives that up here, so that whoever moved it meanwhile is
    /// not contradicted by a pose from before.
    virtual void OnPutAway() {}
};

namespace NetworkSpawnerExtensions {

/// The first on `object` or on an active object below it; or null.
inline ISpawnable* GetSpawnableInChildren(const SceneObject& object) {
    return object.FindInSubtree<ISpawnable>();
}

}  // namespace NetworkSpawnerExtensions

}  // namespace Vorn::Samples
