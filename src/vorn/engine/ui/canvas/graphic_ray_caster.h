#pragma once

#include <vector>

#include "vorn/engine/ui/canvas/pointer.h"

namespace Vorn::Engine {

/// Finds what a pointer points at on the canvas of the same object, from either side.
class GraphicRayCaster final : public Component {
public:
    /// Appends the pointable graphics at the pointer's position, the topmost first. Without an event camera there are
    /// none. Throws if the object has no canvas.
    void Raycast(const PointerEvent& event, std::vector<GraphicHit>& results) const;
};

}  // namespace Vorn::Engine
