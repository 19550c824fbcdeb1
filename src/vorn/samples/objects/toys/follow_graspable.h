#pragma once

#include "vorn/engine/core/core.h"
#include "vorn/xr/grasping/graspable.h"

namespace Vorn::Samples {

/// Moves its object with the hand that grasps it, at the offset it was taken with. Each peer moves its own.
class FollowGraspable final : public Component, public XR::IGraspable {
public:
    void Grasp(XR::Hand& hand) override;
    void Release(XR::Hand& /*hand*/) override { follow = nullptr; }

private:
    void OnFrame() override;

    Vector3 localGrabPoint;
    Quaternion localGrabRotation;
    Ref<Transform> follow;
};

}  // namespace Vorn::Samples
