#pragma once

#include "vorn/engine/core/scene/component.h"
#include "vorn/engine/xr/xr_system.h"

namespace Vorn::Engine {

/// Gives its object the pose of a node as its local pose, so the parent stands for tracking space. That happens at the
/// start of each frame, before any component's step. While the node is not tracked the object is left alone.
class TrackedPose final : public Component {
public:
    XRNode source = XRNode::Head;

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Vorn::Engine
