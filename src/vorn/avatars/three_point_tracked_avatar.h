#pragma once

#include <array>

#include "vorn/avatars/avatar.h"
#include "vorn/avatars/hints/avatar_hints.h"
#include "vorn/networking/messages/transform_message.h"
#include "vorn/networking/routing/network_context.h"

namespace Vorn::Avatars {

/// Carries the poses of the head and the hands to an avatar's copies. It sits beside the `Avatar`.
///
/// The local avatar sends the hints every frame, as they are. Every copy, the local one too, takes them as relative to
/// its own router and raises the three events in order. Nothing is smoothed or predicted.
///
///     | left hand: 28 bytes | right hand: 28 bytes | head: 28 bytes |     (each a `TransformMessage`)
class ThreePointTrackedAvatar final : public Component, public Messaging::INetworkComponent {
public:
    /// With a world pose. Where the sender has no hint, that is the router's origin and the all-zero quaternion.
    using TransformUpdateEvent = Event<const Vector3&, const Quaternion&>;

    TransformUpdateEvent OnHeadUpdate;
    TransformUpdateEvent OnLeftHandUpdate;
    TransformUpdateEvent OnRightHandUpdate;

    /// The hint, or all zeros when there is none.
    static PositionRotation GetHintNode(AvatarHints::NodePosRot node);

    /// From the space of `root` to the world, and back.
    static PositionRotation TransformPosRot(const PositionRotation& local, const Transform& root);
    static PositionRotation InverseTransformPosRot(const PositionRotation& world, const Transform& root);

    /// Refuses more than one state, and numbers that are not finite. Less than one raises the events with the last.
    /// The local avatar takes no pose from anybody.
    void ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) override;

private:
    enum Slot { LeftHand, RightHand, Head, SlotCount };
    using State = std::array<Messaging::TransformMessage, SlotCount>;

    static constexpr std::size_t StateSize = SlotCount * Messaging::TransformMessage::Size;

    void OnCreate() override { avatar = Object().Require<Avatar>(); }
    void OnFirstFrame() override;
    void OnFrame() override;

    void TakeHint(AvatarHints::NodePosRot node, Slot slot);
    PositionRotation WorldPose(Slot slot) const;
    void Send() const;
    void OnRecv() const;

    Messaging::NetworkContext context;
    State state;
    Ref<Avatar> avatar;
};

}  // namespace Vorn::Avatars
