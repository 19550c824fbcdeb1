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
    /// ignored: the first of a call is logged, and the count of them when the call ends. A description that does not
    /// fit, such as a second one, an offer to the side that offers or one that the stack refuses, is ignored with a
    /// line, and the call goes on.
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

    /// Sends an answer as well.
    void SendOffer(const RtcDescription& description);
    void SendIceCandidate(const std::optional<RtcCandidate>& candidate);
    void SendAudio(std::uint32_t duration, ByteView encoded);
    void SelectFormat(const std::vector<RtpAudioFormat>& formats);
    void ReportConnectionState(RtcConnectionState newState);
    void ReportIceState(RtcIceState newState);
    /// A line that the other side's messages cause, counted with the others of the call's peer.
    void Report(Log::Level level, const std::function<std::string()>& text) const;
    /// A line that every healthy call keeps writing, counted apart from the news.
    void ReportChatter(const std::function<std::string()>& text) const;

    State state = State::Created;
    Ref<VoipPeerConnection> context;
    std::string peerUuid;
    bool polite = false;
    bool described = false;  ///< Whether the remote description is set.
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
