/*
 * Shows how the voice connection to an avatar's peer is doing, and hides once it works. The first
 * frame finds the avatar and the connection manager and starts listening; the peer's connection,
 * when it turns up, then drives the colour and visibility through its state changes.
 */
#include "vorn/samples/social/avatar/indicators/avatar_audio_status_indicator.h"

#include "vorn/voip/voip_peer_connection_manager.h"

namespace Vorn::Samples {

using Voip::IceConnectionState;

void AvatarAudioStatusIndicator::OnFirstFrame() {
    avatar = Object().FindInAncestors<Avatars::Avatar>();
    const auto* router = Object().FindInAncestors<Messaging::NetworkScene>();
    auto* manager = router ? router->Object().FindInSubtree<Voip::VoipPeerConnectionManager>() : nullptr;
    if (!avatar || avatar->IsLocal || !manager) {
        indicator->SetEnabled(false);
        return;
    }
    // Counts as attempting until a connection is reported.
    UpdateIndicator(IceConnectionState::new_);
    manager->OnPeerConnection.AddListener(this, &AvatarAudioStatusIndicator::PeerConnectionManager_OnPeerConnection);
}

void AvatarAudioStatusIndicator::PeerConnectionManager_OnPeerConnection(Voip::VoipPeerConnection& connection) {
    if (&connection == peerConnection.Get() || !avatar->BelongsTo(connection.PeerUuid())) return;
    if (peerConnection) {
        // Otherwise a late `closed` from the replaced connection would show as a failure of the
        // new one.
        peerConnection->OnIceConnectionStateChanged.RemoveListener(this, &AvatarAudioStatusIndicator::UpdateIndicator);
    }
    peerConnection = connection;
    connection.OnIceConnectionStateChanged.AddListener(this, &AvatarAudioStatusIndicator::UpdateIndicator);
    // The listener hears only later changes, so the present state is read once here.
    UpdateIndicator(connection.GetIceConnectionState());
}

void AvatarAudioStatusIndicator::UpdateIndicator(IceConnectionState state) {
    using enum IceConnectionState;
    // States in neither group, such as `connected`, switch the indicator off.
    const bool hasFailed = state == closed || state == failed || state == disconnected;
    const bool isAttempting = state == new_ || state == checking;
    indicator->color = hasFailed ? failedColor : attemptingColor;
    indicator->SetEnabled(hasFailed || isAttempting);
}

}  // namespace Vorn::Samples
