/*
 * Draws one row for a peer and writes the slider's value back into that peer's playback volume.
 * Bind stores the peer and its connection manager and draws once, and then every frame draws again
 * through Show. After ClearBinding there is no room client, so Show returns before it touches the
 * peer.
 */
#include "vorn/samples/social/peers/peers_panel_control.h"

#include "vorn/samples/social/display_name_key.h"

namespace Vorn::Samples {

void PeersPanelControl::Bind(Rooms::RoomClient& client, Rooms::IPeer& newPeer, bool isLocal) {
    roomClient = client;
    peer = newPeer.shared_from_this();
    isMe = isLocal;
    peerConnectionManager = Voip::VoipPeerConnectionManager::Find(*this);

    // Rebinding the same peer must not move the slider, so its value is read from the connection
    // only when the uuid changes; without a connection it starts at 1.
    if (std::exchange(sliderOwner, peer->UUID()) != peer->UUID()) {
        const auto* connection = Connection();
        voipVolumeSlider->SetValue(connection ? connection->AudioSink()->PlaybackSource().volume : 1);
    }
    Show();  // A new row is drawn before it gets a frame of its own.
    OnBind.Raise(client, newPeer);
}

void PeersPanelControl::ClearBinding() {
    roomClient = nullptr;
    peer = nullptr;
}

void PeersPanelControl::Show() const {
    if (!roomClient) return;
    peerName->text = (*peer)[DisplayNameKey].value_or(Unnamed);
    if (meText) meText->Object().SetActive(isMe);
    voipVolumeSlider->Object().SetActive(!isMe);
    UpdateVoice();
}

void PeersPanelControl::UpdateVoice() const {
    if (!peerConnectionManager) {
        voipConnectionIndicator.Update(static_cast<std::int32_t>(Voip::PeerConnectionState::disconnected));
    } else if (const auto* connection = Connection()) {
        voipVolumeIndicator.Update(connection->GetLastFrameStats().volume);
        voipConnectionIndicator.Update(static_cast<std::int32_t>(connection->GetPeerConnectionState()));
        connection->AudioSink()->PlaybackSource().volume = voipVolumeSlider->Value();
    }
}

Voip::VoipPeerConnection* PeersPanelControl::Connection() const {
    // ClearBinding leaves the manager set, so the peer must be bound here. Bind assigns it first,
    // and Show stops early on a cleared row.
    return peerConnectionManager ? peerConnectionManager->GetPeerConnection(peer->UUID()) : nullptr;
}

}  // namespace Vorn::Samples
