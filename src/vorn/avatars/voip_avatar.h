#pragma once

#include "vorn/avatars/avatar.h"

namespace Vorn::Voip {
class VoipPeerConnection;
}

namespace Vorn::Avatars {

/// Makes a remote peer's voice a 3D sound that comes from its avatar. It sits beside the `Avatar`, and does nothing on
/// a peer without a voice manager.
class VoipAvatar final : public Component {
public:
    /// Where the voice comes from. On the local avatar, the point that the other voices are measured from.
    Ref<Transform> audioSourcePosition;

    /// The connection with the avatar's peer. Null while there is none, and always on the local avatar.
    Voip::VoipPeerConnection* PeerConnection() const { return peerConnection.Get(); }

private:
    void OnCreate() override { avatar = Object().Require<Avatar>(); }
    void OnFirstFrame() override;
    void OnLateFrame() override;

    void OnPeerConnection(Voip::VoipPeerConnection& connection);

    Ref<Voip::VoipPeerConnection> peerConnection;
    Ref<Avatar> avatar;
    Ref<Transform> sinkTransform;
};

}  // namespace Vorn::Avatars
