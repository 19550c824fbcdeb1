/*
 * Creates the shared tokens whose expiry tells a `Ref` that its target is gone.
 */
#include "vorn/engine/core/scene/ref.h"

namespace Vorn::Engine {

DestroyedObjectError::DestroyedObjectError()
    : std::logic_error("An object was used that is not set or has been destroyed.") {}

Trackable::Trackable() : life(std::make_shared<char>()) {}

Lifeline EndlessLifeline() {
    // The static owner keeps every copy unexpired.
    static const auto life = std::make_shared<char>();
    return life;
}

}  // namespace Vorn::Engine
