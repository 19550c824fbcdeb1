#pragma once

#include "vorn/engine/animation/animator.h"
#include "vorn/xr/locomotion/xr_player_controller.h"

namespace Vorn::XR::IK {

/// Keeps the body that its object's animator poses under the player's head. The body looks where the head looks, and
/// its hands reach for the controllers; a hand that the rig lacks gets no goal.
class PlayerIKController final : public Component {
public:
    Ref<XRPlayerController> player;
    Ref<Transform> avatarHead;  ///< The bone that is held at the camera.

private:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnInverseKinematics() override;

    Ref<Animator> animator;
    Ref<Transform> left;
    Ref<Transform> right;
    Ref<Transform> head;
};

}  // namespace Vorn::XR::IK
