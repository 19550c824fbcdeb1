#pragma once

#include "vorn/samples/objects/toys/carried_box.h"
#include "vorn/xr/grasping/useable.h"

namespace Vorn::Samples {

/// Each use starts or stops the audio source on its object.
class AudioBox final : public CarriedBox, public XR::IUseable {
public:
    void Use(XR::Hand& hand) override;
    void UnUse(XR::Hand& /*hand*/) override {}
};

}  // namespace Vorn::Samples
