/*
 * Turns grip values into hand animation in two stages. The target comes from the input hints on
 * the local avatar and from messages on the others; the current value then moves towards it at a
 * limited speed, which smooths over gaps between messages.
 */
#include "vorn/samples/social/avatar/hand_animation.h"

#include "vorn/networking/routing/network_scene.h"

using namespace Vorn;
using Avatars::AvatarHints::NodeFloat;

float HandAnimation::GetHintNode(NodeFloat node) {
    return Avatars::AvatarHints::TryGet(node).value_or(0);
}

void HandAnimation::ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) {
    gripTarget = message.FromJson<Message>();
}

void HandAnimation::OnFirstFrame() {
    context = Messaging::NetworkScene::Register(*this);
    avatar = Object().Require<Avatars::Avatar>();
}

void HandAnimation::AnimateHands() {
    if (avatar->IsLocal) {
        gripTarget = {GetHintNode(NodeFloat::LeftHandGrip), GetHintNode(NodeFloat::RightHandGrip)};
        context.SendJson(gripTarget);
    }
    // A hand that has reached its target is skipped, and its animator keeps the last value.
    if (gripCurrent.l != gripTarget.l) AnimateHand(*leftHandAnimator, gripCurrent.l, gripTarget.l);
    if (gripCurrent.r != gripTarget.r) AnimateHand(*rightHandAnimator, gripCurrent.r, gripTarget.r);
}

void HandAnimation::AnimateHand(Animator& animator, float& current, float target) const {
    // At a speed of 4 and frames of 0.02 s, a step is at most 0.08, so closing fully takes 13
    // frames.
    current = MoveTowards(current, target, Time::Delta() * speed);
    animator.SetFloat(animatorGripParam, current);
}
