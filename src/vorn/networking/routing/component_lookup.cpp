/*
 * Keeps root objects across scene loads and lists them, in call order, in a service of the current
 * world.
 */
#include "vorn/networking/routing/component_lookup.h"

namespace Vorn::Extensions {
namespace {

struct PersistentList final : Service {
    std::vector<Ref<SceneObject>> objects;
};

}  // namespace

// Use the span only until the next `MakePersistent`, which can move the vector it views.
std::span<const Ref<SceneObject>> PersistentObjects() {
    return World::Current().Use<PersistentList>().objects;
}

void MakePersistent(SceneObject& root) {
    World::Current().KeepAcrossLoads(root);
    World::Current().Use<PersistentList>().objects.emplace_back(root);
}

}  // namespace Vorn::Extensions
