/*
 * Gives a peer's voice a place in the world. Once the voice manager announces a connection whose
 * peer owns the avatar, each late frame copies the position of the audio source to the connection
 * and to the transform of its sink.
 */
#include "vorn/avatars/voip_avatar.h"

#include "vorn/voip/voip_peer_connection_manager.h"

namespace Vorn::Avatars {

void VoipAvatar::OnFirstFrame() {
    if (auto* manager = Voip::VoipPeerConnectionManager::Find(*this)) {
        manager->OnPeerConnection.AddListener(this, &VoipAvatar::OnPeerConnection);
    }
}

void VoipAvatar::OnLateFrame() {
    if (!audioSourcePosition) return;
    // The bones have been posed by now, so a source that hangs from one is read where it stands
    // this frame.
    const Vector3 position = audioSourcePosition->Position();
    if (sinkTransform) sinkTransform->SetPosition(position);
    if (peerConnection) peerConnection->SetRemotePeerPosition(position, audioSourcePosition->Rotation());
}

void VoipAvatar::OnPeerConnection(Voip::VoipPeerConnection& connection) {
    if (!avatar->BelongsTo(connection.PeerUuid())) return;
    peerConnection = connection;
    connection.AudioSink()->PlaybackSource().spatialBlend = 1;
    sinkTransform = connection.AudioSink()->GetTransform();
}

}  // namespace Vorn::Avatars
