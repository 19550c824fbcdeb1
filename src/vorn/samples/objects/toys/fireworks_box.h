#pragma once

#include "vorn/engine/core/scene/object_template.h"
#include "vorn/samples/objects/toys/carried_box.h"
#include "vorn/xr/grasping/useable.h"

namespace Vorn::Samples {

/// What a fireworks box hands out.
class IFirework {
public:
    virtual ~IFirework() = default;

    virtual void Attach(XR::Hand& hand) = 0;
};

/// Each use spawns a firework, also for peers that join later, and puts it into the hand.
class FireworksBox final : public CarriedBox, public XR::IUseable {
public:
    ObjectTemplate FireworkTemplate;  ///< It must be in the spawner's catalogue.

    void Use(XR::Hand& hand) override;
    void UnUse(XR::Hand& /*hand*/) override {}
};

}  // namespace Vorn::Samples
