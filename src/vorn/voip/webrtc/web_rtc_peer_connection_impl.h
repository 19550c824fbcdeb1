#pragma once

#include "vorn/engine/core/system/action_queue.h"
#include "vorn/engine/webrtc/rtc_peer_connection.h"
#include "vorn/voip/voip_peer_connection.h"

namespace Vorn::Voip::WebRtc {

/// Carries a voice connection over the world's `RtcStack`. What the stack reports is acted on by a routine of the
/// context, on the main thread; only received audio goes straight to the playback.
class WebRtcPeerConnectionImpl final : public Implementations::IPeerConnectionImpl {
public:
    ~WebRtcPeerConnectionImpl() override { Dispose(); }

    /// Returns at once: the connection is built in the background. Only the first call acts.
    void Setup(VoipPeerConnection& context, bool polite,
               std::span<const Implementations::IceServerDetails> iceServers) override;

    /// Messages that come before the connection is built wait for it, in order. A candidate that cannot be read is
    /// ignored: the first of a call is logged, and the count of them when the call ends.
    void ProcessSignallingMessage(const Implementations::SignallingMessage& message) override;

    // The playback places the voice and measures it.
    void SetRemotePeerRelativePosition(const Vector3& /*position*/, const Quaternion& /*rotation*/) override {}
    AudioStats GetStats() const override { return {}; }

    void Dispose() override;

private:
    /// Other threads must not reach the adapter, which may be gone, so an action is given it when it is run.
    using Actions = ActionQueue<WebRtcPeerConnectionImpl&>;

    enum class State { Created, SettingUp, Ready, Disposed };

    RtcEvents StackEvents() const;
    std::future<std::unique_ptr<RtcPeerConnection>> DoSetup(bool polite, std::vector<RtcIceServer> servers) const;
    Routine Update();
    void RunActions();

    void DoReceiveSignallingMessage(const Implementations::SignallingMessage& message);
    void ReceiveSessionDescription(const Implementations::SessionDescriptionArgs& description);
    void ReceiveIceCandidate(const Implementations::IceCandidateArgs& candidate);
    bool AcceptRemoteDescription(const RtcDescription& description);

    /// Sends an answer as well.
    void SendOffer(const RtcDescription& description);
    void SendIceCandidate(const std::optional<RtcCandidate>& candidate);
    void SendAudio(std::uint32_t duration, ByteView encoded);
    void SelectFormat(const std::vector<RtpAudioFormat>& formats);
    void ReportConnectionState(RtcConnectionState newState);
    void ReportIceState(RtcIceState newState);

    State state = State::Created;
    Ref<VoipPeerConnection> context;
    std::string peerUuid;
    std::size_t unreadableCandidates = 0;
    Ref<VoipMicrophoneInput> microphone;
    ListenerId microphoneListener{};
    const std::shared_ptr<Actions> mainThreadActions = std::make_shared<Actions>();
    std::vector<Implementations::SignallingMessage> messageQueue;
    std::future<std::unique_ptr<RtcPeerConnection>> setupTask;
    std::unique_ptr<RtcPeerConnection> rtcPeerConnection;
    RoutineId mainThreadPump{};
};

}  // namespace Vorn::Voip::WebRtc
