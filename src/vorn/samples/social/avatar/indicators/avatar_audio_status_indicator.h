#pragma once

#include "vorn/avatars/avatar.h"
#include "vorn/engine/ui/canvas/images.h"
#include "vorn/voip/voip_peer_connection.h"

namespace Vorn::Samples {

/// Shows an image over a remote avatar for as long as the voice connection with its peer does not work. It sits on or
/// below the avatar; on a peer without a voice manager the image stays disabled.
class AvatarAudioStatusIndicator final : public Component {
public:
    Color attemptingColor{1, 0.4F, 0, 1};
    Color failedColor{1, 0, 0, 1};
    Ref<SpriteImage> indicator;

private:
    void OnFirstFrame() override;

    void PeerConnectionManager_OnPeerConnection(Voip::VoipPeerConnection& connection);
    void UpdateIndicator(Voip::IceConnectionState state);

    Ref<Avatars::Avatar> avatar;
    Ref<Voip::VoipPeerConnection> peerConnection;
};

}  // namespace Vorn::Samples
