#pragma once

#include "vorn/samples/objects/spawning/network_spawner.h"

namespace Vorn::Samples {

/// What a "new ball" button calls.
class SimpleBasketballSpawner final : public Component {
public:
    ObjectTemplate Template;  ///< It must be in the spawner's catalogue.

    void SpawnBasketball() { NetworkSpawner::Spawn(*this, Template); }
};

}  // namespace Vorn::Samples
