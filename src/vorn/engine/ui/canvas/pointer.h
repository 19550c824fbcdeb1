#pragma once

#include "vorn/engine/core/math/math.h"
#include "vorn/engine/core/scene/scene_object.h"

namespace Vorn::Engine {

/// Where a pointer meets a graphic, in world space.
struct GraphicHit {
    Ref<SceneObject> object;
    Vector3 position;
    Vector3 normal;  ///< Of the side that the event camera is on.
};

/// The state of one pointer. The pointer keeps it and sends it with each of its events.
struct PointerEvent {
    int pointerId = 0;
    Vector2 position;  ///< In the pixels of the canvas's event camera.

    Ref<SceneObject> entered;
    GraphicHit hit;

    Ref<SceneObject> pressed;
    Vector2 pressPosition;
    GraphicHit pressHit;
};

enum class PointerAction {
    Enter,
    Exit,
    Down,  ///< Sent in every frame in which the pointer's button is held.
    Up,
    Click,
};

/// A component that reacts to pointers.
class IPointerTarget {
public:
    /// Tells whether this handles actions of that kind; if not, the event goes on to the object's ancestors.
    virtual bool OnPointer(PointerAction action, const PointerEvent& event) = 0;

protected:
    ~IPointerTarget() = default;
};

/// Offers an event to the active and enabled targets on `object`, then on each of its ancestors, up to the first
/// object that handles it. An empty `object` gets nothing, and what a target throws is logged.
void SendPointerEvent(const Ref<SceneObject>& object, PointerAction action, const PointerEvent& event);

}  // namespace Vorn::Engine
