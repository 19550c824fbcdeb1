#pragma once

#include "vorn/avatars/avatar.h"
#include "vorn/networking/messages/transform_message.h"
#include "vorn/networking/routing/network_context.h"

namespace Vorn::Avatars {

/// Carries the pose of a skeleton to an avatar's copies. It sits beside the `Avatar`.
///
/// Every frame the local avatar sends a `TransformMessage` for its own local pose and then one for each bone's.
class ArticulatedAvatar final : public Component, public Messaging::INetworkComponent {
public:
    std::vector<Ref<Transform>> bones;  ///< The same, and in the same order, on every peer.

    /// Refuses too many records, and numbers that are not finite. With too few, the other bones keep their last.
    /// The local avatar takes no pose from anybody.
    void ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) override;

private:
    void OnCreate() override { avatar = Object().Require<Avatar>(); }
    void OnFirstFrame() override;
    void OnFrame() override;

    void Send();

    Messaging::NetworkContext context;
    std::vector<Messaging::TransformMessage> transforms;
    Ref<Avatar> avatar;
};

}  // namespace Vorn::Avatars
