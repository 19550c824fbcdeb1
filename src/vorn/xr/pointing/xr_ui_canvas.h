#pragma once

#include "vorn/engine/core/core.h"
#include "vorn/engine/ui/canvas/canvas.h"

namespace Vorn::XR {

/// Lets pointers reach the canvas of its object, from its first frame on. The object also needs a `GraphicRayCaster`.
class XRUICanvas final : public Component {
public:
    /// The registered canvases that are active and enabled, oldest first.
    static std::vector<Canvas*> Canvases();

private:
    void OnFirstFrame() override;
};

}  // namespace Vorn::XR
