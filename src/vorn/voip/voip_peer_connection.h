#pragma once

#include "vorn/engine/core/system/counted_log.h"
#include "vorn/networking/routing/network_scene.h"
#include "vorn/voip/signalling/peer_connection_impl.h"
#include "vorn/voip/voip_audio_source_output.h"
#include "vorn/voip/voip_microphone_input.h"

namespace Vorn::Voip {

/// The voice connection with one remote peer. It signals to its twin on that peer under an id that the two share; the
/// audio itself passes the routers by. Destroying it hangs up.
class VoipPeerConnection final : public Component,
                                 public Messaging::INetworkComponent,
                                 public Messaging::INetworkObject {
public:
    using DeclaredId = Messaging::NetworkComponentId<VoipPeerConnection, 78>;

    Event<IceConnectionState> OnIceConnectionStateChanged;
    Event<PeerConnectionState> OnPeerConnectionStateChanged;

    /// Registers, and starts to connect: over WebRTC, unless another `adapter` is given. Of the two sides, the one that
    /// is not polite makes the offer. Only the first call acts.
    void Setup(Messaging::NetworkId objectId, std::string peerUuid, bool polite,
               std::span<const Implementations::IceServerDetails> iceServers, VoipMicrophoneInput& source,
               VoipAudioSourceOutput& sink, std::unique_ptr<Implementations::IPeerConnectionImpl> adapter = nullptr);

    Messaging::NetworkId Id() const override { return id; }
    const std::string& PeerUuid() const { return peerUuid; }
    bool IsPolite() const { return polite; }

    /// The microphone that all connections share, and this one's own playback. Empty before `Setup`.
    Ref<VoipMicrophoneInput> AudioSource() const { return audioSource; }
    Ref<VoipAudioSourceOutput> AudioSink() const { return audioSink; }

    IceConnectionState GetIceConnectionState() const { return iceConnectionState; }
    PeerConnectionState GetPeerConnectionState() const { return peerConnectionState; }

    /// The playback's, or nothing played when there is none.
    VoipAudioSourceOutput::Stats GetLastFrameStats() const;

    /// Tells the adapter where the remote voice is, as seen from this peer's `IVoipListener`. Without one, or without
    /// its listening point, it does nothing.
    void SetRemotePeerPosition(const Vector3& worldPosition, const Quaternion& worldRotation);

    /// Lets go of the network at once, where destroying the connection does so only at the end of the frame, so that
    /// what it held is free for a connection made in this frame. Not from a listener of its own events.
    void HangUp();

    void ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) override;

    /// Writes a line about this call that its peer's messages, or anyone's under its name, can cause: through `log`,
    /// or for chatter, the lines that a healthy call keeps writing (`IsLogChatter`), through `chatter`, counted under
    /// the peer's uuid, when there is one. Chatter counts apart, so that it never hides the news of a call.
    void Report(Log::Level level, const std::function<std::string()>& text, bool isChatter = false) const;

    /// Where `Report` counts; set by whoever makes the connection, and shared with the other calls of its peer.
    std::shared_ptr<CountedLog> log;
    std::shared_ptr<CountedLog> chatter;

private:
    void OnDestroy() override;

    void OnImplMessageEmitted(const Implementations::SignallingMessage& message);
    void OnImplIceConnectionStateChanged(IceConnectionState state);
    void OnImplPeerConnectionStateChanged(PeerConnectionState state);

    Messaging::NetworkId id;
    std::string peerUuid;
    bool polite = false;
    Ref<VoipMicrophoneInput> audioSource;
    Ref<VoipAudioSourceOutput> audioSink;
    IceConnectionState iceConnectionState = IceConnectionState::new_;
    PeerConnectionState peerConnectionState = PeerConnectionState::new_;
    Messaging::NetworkContext context;
    std::unique_ptr<Implementations::IPeerConnectionImpl> impl;
};

}  // namespace Vorn::Voip
