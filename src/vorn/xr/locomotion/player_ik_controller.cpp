/*
 * Finds the head and hand transforms once, then shifts the whole body in each frame so that
 * avatarHead meets the camera. The look and hand goals are set separately, in the inverse
 * kinematics callback.
 */
#include "vorn/xr/locomotion/player_ik_controller.h"

namespace Vorn::XR::IK {
namespace {

HandGoal GoalAt(const Ref<Transform>& hand) {
    if (!hand) return {};
    return {.position = hand->Position(), .rotation = hand->Rotation(), .positionWeight = 1, .rotationWeight = 1};
}

}  // namespace

// Waits for the first frame because the player fills HandControllers() in its OnCreate.
void PlayerIKController::OnFirstFrame() {
    animator = Object().Require<Animator>();
    head = player->headCamera->GetTransform();
    for (const Ref<HandController>& hand : player->HandControllers()) {
        if (!hand) continue;
        // The first controller found for a side keeps it; later ones are ignored.
        if (!left && hand->Left()) left = hand->GetTransform();
        if (!right && hand->Right()) right = hand->GetTransform();
    }
}

void PlayerIKController::OnFrame() {
    GetTransform().SetPosition(GetTransform().Position() + head->Position() - avatarHead->Position());
}

void PlayerIKController::OnInverseKinematics() {
    animator->goals = {.look = {.position = head->Position() + head->Forward(), .weight = 1},
                       .leftHand = GoalAt(left),
                       .rightHand = GoalAt(right)};
}

}  // namespace Vorn::XR::IK
