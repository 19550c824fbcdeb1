/*
 * Carries a pointer event from an object up through its ancestors until one handles it.
 */
#include "vorn/engine/ui/canvas/pointer.h"

#include "vorn/engine/core/system/log.h"

namespace Vorn::Engine {
namespace {

bool Offer(const SceneObject& object, PointerAction action, const PointerEvent& event) {
    bool handled = false;
    // Each target on the object gets the event, even after another has handled it.
    for (Component* component : object.FindAll<Component>()) {
        auto* target = dynamic_cast<IPointerTarget*>(component);
        if (!target || !component->IsActiveAndEnabled()) continue;
        // A target that fails has still taken the event.
        if (!Log::Guard([&] { handled |= target->OnPointer(action, event); })) handled = true;
    }
    return handled;
}

}  // namespace

void SendPointerEvent(const Ref<SceneObject>& object, PointerAction action, const PointerEvent& event) {
    // Tested again after the offer, as a target may have destroyed the object.
    Ref<SceneObject> next = object;
    while (next && !Offer(*next, action, event)) next = next ? next->Parent() : nullptr;
}

}  // namespace Vorn::Engine
