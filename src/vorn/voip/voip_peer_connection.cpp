/*
 * Stands between the network, the adapter that carries the audio, and the owner of the call.
 * Signalling from the adapter goes out as JSON through the context, and what arrives there is
 * handed back to the adapter. State changes are stored and then raised as this component's own
 * events. Setup has to come first, since it registers the context and creates the adapter.
 */
#include "vorn/voip/voip_peer_connection.h"

#include "vorn/voip/voip_listener.h"
#include "vorn/voip/webrtc/web_rtc_peer_connection_impl.h"

namespace Vorn::Voip {

using namespace Implementations;
using namespace Messaging;

void VoipPeerConnection::Setup(NetworkId objectId, std::string peerUuid, bool polite,
                               std::span<const IceServerDetails> iceServers, VoipMicrophoneInput& source,
                               VoipAudioSourceOutput& sink, std::unique_ptr<IPeerConnectionImpl> adapter) {
    if (impl) return;
    id = objectId;
    this->peerUuid = std::move(peerUuid);
    this->polite = polite;
    context = NetworkScene::Register(*this);
    audioSource = source;
    audioSink = sink;

    impl = adapter ? std::move(adapter) : std::make_unique<WebRtc::WebRtcPeerConnectionImpl>();
    using Self = VoipPeerConnection;
    // The listeners are attached before the adapter's Setup, and the context is registered before
    // that, so a message or state change raised during Setup is not lost.
    impl->signallingMessageEmitted.AddListener(std::bind_front(&Self::OnImplMessageEmitted, this));
    impl->iceConnectionStateChanged.AddListener(std::bind_front(&Self::OnImplIceConnectionStateChanged, this));
    impl->peerConnectionStateChanged.AddListener(std::bind_front(&Self::OnImplPeerConnectionStateChanged, this));
    impl->Setup(*this, polite, iceServers);
}

VoipAudioSourceOutput::Stats VoipPeerConnection::GetLastFrameStats() const {
    return audioSink ? audioSink->LastFrameStats() : VoipAudioSourceOutput::Stats{};
}

void VoipPeerConnection::SetRemotePeerPosition(const Vector3& worldPosition, const Quaternion& worldRotation) {
    const auto* listener = context ? context.scene->Object().FindInSubtree<IVoipListener>() : nullptr;
    const Transform* point = listener ? listener->ListeningPoint() : nullptr;
    if (!point) return;
    // Undoing the listener's rotation gives the voice's rotation relative to it: when both face
    // the same way, the result is the identity.
    impl->SetRemotePeerRelativePosition(point->PointToLocal(worldPosition), Inverse(point->Rotation()) * worldRotation);
}

void VoipPeerConnection::ProcessMessage(const ReferenceCountedSceneGraphMessage& message) {
    if (impl) impl->ProcessSignallingMessage(message.FromJson<SignallingMessage>());
}

void VoipPeerConnection::Report(Log::Level level, const std::function<std::string()>& text, bool isChatter) const {
    if (const auto& road = isChatter ? chatter : log) {
        road->Write(level, peerUuid, Time::Real(), text);
    } else {
        Log::Write(level, text());
    }
}

void VoipPeerConnection::HangUp() {
    // VoipPeerConnectionManager hangs up before it destroys the object, and OnDestroy does so
    // again, so an adapter must accept a second Dispose.
    if (impl) impl->Dispose();
}

void VoipPeerConnection::OnDestroy() {
    // The adapter itself stays as long as this object: it may be what is calling the listener that destroys it.
    HangUp();
}

void VoipPeerConnection::OnImplMessageEmitted(const SignallingMessage& message) {
    context.SendJson(message);
}

void VoipPeerConnection::OnImplIceConnectionStateChanged(IceConnectionState state) {
    // Stored before the event is raised, so that a listener that asks for the state gets the new
    // one.
    iceConnectionState = state;
    OnIceConnectionStateChanged.Raise(state);
}

void VoipPeerConnection::OnImplPeerConnectionStateChanged(PeerConnectionState state) {
    peerConnectionState = state;
    OnPeerConnectionStateChanged.Raise(state);
}

}  // namespace Vorn::Voip
