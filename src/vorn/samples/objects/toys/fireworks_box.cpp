/*
 * Reaches the spawned object through `IFirework`, so one without that interface still appears but
 * is not put into the hand.
 */
#include "vorn/samples/objects/toys/fireworks_box.h"

#include "vorn/samples/objects/spawning/network_spawner.h"

namespace Vorn::Samples {

void FireworksBox::Use(XR::Hand& hand) {
    const SceneObject& spawned = NetworkSpawner::SpawnPersistent(*this, FireworkTemplate);
    if (auto* firework = spawned.Find<IFirework>()) firework->Attach(hand);
}

}  // namespace Vorn::Samples
