#pragma once

#include "vorn/engine/ui/canvas/pointer.h"

namespace Vorn::Testing {

/// Works one canvas as a hand does: through a position in the event camera's picture, and with only the five events.
class TestPointer {
public:
    explicit TestPointer(SceneObject& canvas) : canvas(canvas) {}

    /// Points at a place on the canvas, and returns the topmost hit there, which may be empty.
    GraphicHit PointAt(const Vector3& world);
    /// Points at an element, `offset` of its own units from its middle.
    GraphicHit PointAt(const SceneObject& element, const Vector2& offset = {});

    /// One frame with the button held.
    void Press();
    void Release();
    void Click(const SceneObject& element, const Vector2& offset = {});

private:
    SceneObject& canvas;
    PointerEvent event;
};

}  // namespace Vorn::Testing
