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
};

namespace NetworkSpawnerExtensions {

/// The first on `object` or on an active object below it; or null.
inline ISpawnable* GetSpawnableInChildren(const SceneObject& object) {
    return object.FindInSubtree<ISpawnable>();
}

}  // namespace NetworkSpawnerExtensions

}  // namespace Vorn::Samples
