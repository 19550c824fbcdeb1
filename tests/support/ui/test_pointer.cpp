/*
 * Turns positions and button changes into pointer events for one canvas. Pointing casts a ray
 * through the event camera's picture and moves the entered object; pressing and releasing then act
 * on whatever was entered last, so a test has to point first. One event object carries this state
 * from call to call.
 */
#include "support/ui/test_pointer.h"

#include "vorn/engine/ui/ui.h"

namespace Vorn::Testing {

GraphicHit TestPointer::PointAt(const Vector3& world) {
    event.position = canvas.Require<Canvas>().EventCamera()->PointToScreen(world);
    std::vector<GraphicHit> hits;
    canvas.Require<GraphicRayCaster>().Raycast(event, hits);
    const GraphicHit hit = hits.empty() ? GraphicHit() : hits.front();
    // Moving within the same object sends nothing. On a change, the old object gets its exit while
    // the event still names it as entered.
    if (hit.object != event.entered) {
        SendPointerEvent(event.entered, PointerAction::Exit, event);
        event.entered = hit.object;
        event.hit = hit;
        SendPointerEvent(event.entered, PointerAction::Enter, event);
    }
    return hit;
}

GraphicHit TestPointer::PointAt(const SceneObject& element, const Vector2& offset) {
    element.Require<Rectangle>().UpdateLayout();
    return PointAt(element.GetTransform().PointToWorld({offset, 0}));
}

void TestPointer::Press() {
    event.pressed = event.entered;
    SendPointerEvent(event.pressed, PointerAction::Down, event);
}

void TestPointer::Release() {
    if (!event.entered) return;
    SendPointerEvent(event.pressed, PointerAction::Up, event);
    // A click needs both halves on one object: pressed on A and released over B, A gets the
    // release and neither gets a click.
    if (event.pressed == event.entered) SendPointerEvent(event.entered, PointerAction::Click, event);
    event.pressed = nullptr;
}

void TestPointer::Click(const SceneObject& element, const Vector2& offset) {
    PointAt(element, offset);
    Press();
    Release();
}

}  // namespace Vorn::Testing
