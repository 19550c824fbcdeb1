#pragma once

#include "vorn/avatars/avatar.h"
#include "vorn/avatars/hints/avatar_hints.h"
#include "vorn/engine/animation/animator.h"
#include "vorn/networking/routing/network_context.h"

/// Closes an avatar's hands as its peer grips. It sits beside the `Avatar`; the local one sends both grips every frame.
///
/// Peers address it by the hash of its full name, which is why it is in no namespace.
class HandAnimation final : public Vorn::Component, public Vorn::Messaging::INetworkComponent {
public:
    struct Message {
        float l = 0;
        float r = 0;
        BOOST_DESCRIBE_CLASS(Message, (), (l, r), (), ())
    };

    float speed = 0;  ///< How far the fingers move in a second, where 1 is from open to closed.
    Vorn::Ref<Vorn::Animator> leftHandAnimator;
    Vorn::Ref<Vorn::Animator> rightHandAnimator;
    std::string animatorGripParam = "Grip";

    /// The hint, or 0 when there is none.
    static float GetHintNode(Vorn::Avatars::AvatarHints::NodeFloat node);

    void ProcessMessage(const Vorn::Messaging::ReferenceCountedSceneGraphMessage& message) override;

private:
    void OnFirstFrame() override;
    void OnFrame() override { AnimateHands(); }

    void AnimateHands();
    void AnimateHand(Vorn::Animator& animator, float& current, float target) const;

    Message gripTarget;
    Message gripCurrent;
    Vorn::Messaging::NetworkContext context;
    Vorn::Ref<Vorn::Avatars::Avatar> avatar;
};
