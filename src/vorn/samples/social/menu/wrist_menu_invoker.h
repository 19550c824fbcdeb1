#pragma once

#include "vorn/xr/grasping/useable.h"
#include "vorn/xr/menu/menu_request_source.h"

namespace Vorn::Samples {

/// A button that rides on one of the player's wrists, and asks for the menu when a hand uses it.
class WristMenuInvoker final : public Component, public XR::IUseable {
public:
    enum class Wrist { Left, Right };

    Ref<XR::MenuRequestSource> source;
    Wrist wrist = Wrist::Left;

    void Use(XR::Hand& /*controller*/) override { source->Request(Object()); }
    void UnUse(XR::Hand& /*controller*/) override {}

private:
    void OnFrame() override { FollowWrist(); }
    void OnLateFrame() override { FollowWrist(); }

    void FollowWrist() const;
};

}  // namespace Vorn::Samples
