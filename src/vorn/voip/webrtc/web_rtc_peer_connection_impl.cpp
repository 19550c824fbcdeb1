/*
 * Runs one voice call on the WebRTC stack and keeps its signalling, state and logging on the main
 * thread. Setup hooks up the microphone, has the connection built on the stack and starts the
 * Update routine, which waits for the result; signalling that arrives before then is queued and
 * replayed in order. Most stack events are posted to mainThreadActions, which Update empties frame
 * by frame, while received RTP goes to the audio sink's own receiver. Dispose ends the call from
 * whatever state it is in.
 */
#include "vorn/voip/webrtc/web_rtc_peer_connection_impl.h"

#include <boost/describe/enum_to_string.hpp>
#include <fmt/core.h>

#include "vorn/engine/core/data/text.h"

namespace Vorn::Voip::WebRtc {

using namespace Implementations;

namespace {

using Self = WebRtcPeerConnectionImpl;

// The states are converted by their numbers.
static_assert(static_cast<int>(RtcIceState::New) == static_cast<int>(IceConnectionState::new_));
static_assert(static_cast<int>(RtcConnectionState::Connected) == static_cast<int>(PeerConnectionState::connected));

const char* NameOf(auto value) {
    return boost::describe::enum_to_string(value, "unknown");
}

std::vector<RtcIceServer> ForStack(std::span<const IceServerDetails> details) {
    std::vector<RtcIceServer> servers;
    for (const auto& [uri, username, password] : details) {
        // Credentials are passed on when both parts are there: a username "visitor" with an empty
        // password gives a server known by its uri alone.
        const bool hasCredentials = !username.empty() && !password.empty();
        servers.push_back(hasCredentials ? RtcIceServer{uri, username, password} : RtcIceServer{uri});
    }
    return servers;
}

}  // namespace

void WebRtcPeerConnectionImpl::Setup(VoipPeerConnection& context, bool polite,
                                     std::span<const IceServerDetails> iceServers) {
    // A second call, or one after Dispose, does nothing, so the microphone gets one listener and
    // the stack one connection to build.
    if (state != State::Created) return;
    state = State::SettingUp;
    this->polite = polite;
    this->context = context;
    peerUuid = context.PeerUuid();
    microphone = context.AudioSource();
    microphoneListener = microphone->OnAudioSourceEncodedSample.AddListener(std::bind_front(&Self::SendAudio, this));
    // DoSetup reads the microphone and the context, so both must be set by now, and Update waits
    // on the task that is stored here.
    setupTask = DoSetup(polite, ForStack(iceServers));
    mainThreadPump = context.StartRoutine(Update());
}

void WebRtcPeerConnectionImpl::ProcessSignallingMessage(const SignallingMessage& message) {
    // Messages that come before the connection exists keep their order in the queue; those that
    // come after Dispose are dropped.
    if (state == State::Ready) {
        DoReceiveSignallingMessage(message);
    } else if (state != State::Disposed) {
        messageQueue.push_back(message);
    }
}

void WebRtcPeerConnectionImpl::Dispose() {
    // The state changes before anything is torn down, so a repeated or nested call returns here,
    // and SendAudio and RunActions stop using the connection.
    if (std::exchange(state, State::Disposed) == State::Disposed) return;
    if (unreadableCandidates > 0) {
        // Once a call, so as not to be lost among the lines that are counted.
        Log::Warning(fmt::format("The call with \"{:.64}\" ignored {} ICE candidates that could not be read.", peerUuid,
                                 unreadableCandidates));
    }
    if (context) context->StopRoutine(mainThreadPump);
    // The listener is bound to a bare pointer to this object, so it has to go before the object
    // does.
    if (microphone) microphone->OnAudioSourceEncodedSample.RemoveListener(microphoneListener);
    setupTask = {};  // A connection that is still being built goes as soon as it is.
    rtcPeerConnection.reset();
}

// The callbacks hold the action queue instead of this object, which RunOne hands to an action when
// it runs. Values are copied into the action, since it runs after the callback has returned.
RtcEvents WebRtcPeerConnectionImpl::StackEvents() const {
    const auto onMainThread = [this](auto method) {
        return [actions = mainThreadActions, method](const auto& value) {
            actions->Post([method, value](Self& self) { (self.*method)(value); });
        };
    };
    const auto log = [actions = mainThreadActions](std::string text) {
        actions->Post([text = std::move(text)](Self& self) { self.ReportChatter([&] { return text; }); });
    };
    const auto logReceived = [log](std::string_view remote, const RtcpReport& report) {
        log(fmt::format("RTCP Receive for audio from {}\n{}", remote, report.Summary()));
    };
    const auto logSent = [log](const RtcpReport& report) { log("RTCP Send for audio\n" + report.Summary()); };
    const auto logStun = [log](std::string_view type, std::string_view remote, bool /*relayed*/) {
        log(fmt::format("STUN {} received from {}.", type, remote));
    };
    return {.formatsNegotiated = onMainThread(&Self::SelectFormat),
            .connectionStateChanged = onMainThread(&Self::ReportConnectionState),
            .iceStateChanged = onMainThread(&Self::ReportIceState),
            .candidateGathered = onMainThread(&Self::SendIceCandidate),
            .rtpReceived = context->AudioSink()->Receiver(),
            .reportReceived = logReceived,
            .reportSent = logSent,
            .stunReceived = logStun};
}

std::future<std::unique_ptr<RtcPeerConnection>> WebRtcPeerConnectionImpl::DoSetup(
    bool polite, std::vector<RtcIceServer> servers) const {
    RtcStack& stack = World::Current().Use<RtcStack>();
    // The task gets copies of what it needs and does not touch this object, so the call can be
    // disposed of while the connection is still being built.
    return stack.Run([&stack, polite, servers = std::move(servers), formats = microphone->GetAudioSourceFormats(),
                      events = StackEvents(), actions = mainThreadActions] {
        auto connection = std::make_unique<RtcPeerConnection>(stack, servers, events);
        connection->AddAudioTrack(formats);
        if (!polite) {
            const RtcDescription offer = connection->CreateOffer();
            // The local description is in place before the offer is posted, so an answer cannot
            // arrive ahead of it. The post waits in the queue until Update runs actions.
            connection->SetLocalDescription(offer);
            actions->Post([offer](Self& self) { self.SendOffer(offer); });
        }
        return connection;
    });
}

Routine WebRtcPeerConnectionImpl::Update() {
    // Polls once a frame with no waiting time, so that get() below does not block the main thread.
    do {
        co_await NextFrame();
    } while (setupTask.wait_for(std::chrono::seconds(0)) != std::future_status::ready);

    // If the task ended in an exception, get() throws it here, and the state does not become
    // Ready.
    rtcPeerConnection = setupTask.get();
    state = State::Ready;
    // Ready must be set first, or ProcessSignallingMessage would queue these messages again.
    // Should a listener dispose of the call midway, the rest are dropped by the state check there.
    for (const auto& message : std::exchange(messageQueue, {})) Log::Guard([&] { ProcessSignallingMessage(message); });

    while (true) {
        RunActions();
        co_await NextFrame();
    }
}

void WebRtcPeerConnectionImpl::RunActions() {
    // A listener may dispose of the adapter.
    while (state == State::Ready && mainThreadActions->RunOne(*this)) {
    }
}

void WebRtcPeerConnectionImpl::DoReceiveSignallingMessage(const SignallingMessage& message) {
    if (const auto description = message.ParseSessionDescription()) ReceiveSessionDescription(*description);
    if (const auto candidate = message.ParseIceCandidate()) ReceiveIceCandidate(*candidate);
}

void WebRtcPeerConnectionImpl::ReceiveSessionDescription(const SessionDescriptionArgs& description) {
    using Args = SessionDescriptionArgs;
    const bool isOffer = description.type == Args::TYPE_OFFER;
    const bool isIgnored = description.type == Args::TYPE_PRANSWER || description.type == Args::TYPE_ROLLBACK;
    // A type other than offer, pranswer and rollback is treated as an answer and logged under that
    // name, so the sender's own wording stays out of the log.
    const char* type = isOffer || isIgnored ? description.type.c_str() : Args::TYPE_ANSWER;
    Report(Log::Level::Information, [&] { return fmt::format("Got remote SDP, type {}", type); });
    if (isIgnored) return;

    // Anyone in the room can send the call a description, so one that does not fit is passed over, and the call waits
    // for the one that does: the polite side takes one offer, the other one answer.
    if (described || isOffer != polite) {
        return Report(Log::Level::Warning, [&] {
            return fmt::format("Ignoring a remote {} that does not fit the call with \"{:.64}\", which {}.", type,
                               peerUuid,
                               described ? "has its remote description"
                               : isOffer ? "offers"
                                         : "answers");
        });
    }
    const auto sdpType = isOffer ? RtcDescription::Type::Offer : RtcDescription::Type::Answer;
    const RtcVerdict verdict = rtcPeerConnection->SetRemoteDescription({sdpType, description.sdp});
    if (verdict != RtcVerdict::Ok) {
        return Report(Log::Level::Information,
                      [&] { return fmt::format("Failed to set remote description, {}.", NameOf(verdict)); });
    }
    // Set only after the stack has accepted the description, so a failed one leaves the call open
    // to the next.
    described = true;
    if (isOffer) {
        const RtcDescription answer = rtcPeerConnection->CreateAnswer();
        // The answer depends on the remote offer applied above, and becomes the local description
        // before it is sent.
        rtcPeerConnection->SetLocalDescription(answer);
        SendOffer(answer);
    }
}

void WebRtcPeerConnectionImpl::ReceiveIceCandidate(const IceCandidateArgs& candidate) {
    try {
        rtcPeerConnection->AddIceCandidate(
            {candidate.candidate, candidate.sdpMid, candidate.sdpMLineIndex, candidate.usernameFragment});
    } catch (const std::invalid_argument& unreadable) {
        // The first unreadable candidate is warned of here and the others are just counted: five
        // of them give this one warning, and the number 5 in Dispose.
        if (unreadableCandidates++ == 0) {
            Report(Log::Level::Warning, [&] {
                return fmt::format(
                    "Ignoring the ICE candidates of the call with \"{:.64}\" that cannot be read, counted from this "
                    "one: {:.128}",
                    peerUuid, unreadable.what());
            });
        }
        return;
    }
    // IsLogChatter recognises this entry by its opening words, as it does the RTCP and STUN ones,
    // so the wordings must change together.
    ReportChatter([&] { return "Got remote Ice Candidate, uri " + candidate.candidate; });
}

void WebRtcPeerConnectionImpl::SendOffer(const RtcDescription& description) {
    using Args = SessionDescriptionArgs;
    // Answers go out through here too; the type comes from the description.
    const char* type = description.type == RtcDescription::Type::Offer ? Args::TYPE_OFFER : Args::TYPE_ANSWER;
    signallingMessageEmitted.Raise(SignallingMessage::FromSessionDescription({type, description.sdp}));
}

void WebRtcPeerConnectionImpl::SendIceCandidate(const std::optional<RtcCandidate>& candidate) {
    if (!candidate) return;
    signallingMessageEmitted.Raise(SignallingMessage::FromIceCandidate(
        {candidate->text, candidate->sdpMid, candidate->sdpMLineIndex, candidate->usernameFragment}));
}

void WebRtcPeerConnectionImpl::SendAudio(std::uint32_t duration, ByteView encoded) {
    // The microphone may deliver samples from Setup on, while the connection exists only in Ready;
    // samples outside that state are dropped, not kept.
    if (state == State::Ready) rtcPeerConnection->SendAudio(duration, encoded);
}

void WebRtcPeerConnectionImpl::SelectFormat(const std::vector<RtpAudioFormat>& formats) {
    // The first negotiated format serves both directions, so the list must not be empty.
    if (microphone) microphone->SetAudioSourceFormat(formats.front());
    if (const auto sink = context->AudioSink()) sink->SetAudioSinkFormat(formats.front());
}

void WebRtcPeerConnectionImpl::ReportConnectionState(RtcConnectionState newState) {
    // Listeners are told before the log is written, and one of them may dispose of the call, so
    // nothing after this uses the connection.
    peerConnectionStateChanged.Raise(static_cast<PeerConnectionState>(newState));
    Report(Log::Level::Information,
           [&] { return fmt::format("Peer connection state change to {}.", ToLower(NameOf(newState))); });
}

void WebRtcPeerConnectionImpl::ReportIceState(RtcIceState newState) {
    iceConnectionStateChanged.Raise(static_cast<IceConnectionState>(newState));
    Report(Log::Level::Information,
           [&] { return fmt::format("ICE connection state change to {}.", ToLower(NameOf(newState))); });
}

void WebRtcPeerConnectionImpl::Report(Log::Level level, const std::function<std::string()>& text) const {
    // The text is passed on unbuilt, which leaves it to the context whether to build it; without a
    // context it is built and written at once.
    if (context) {
        context->Report(level, text);
    } else {
        Log::Write(level, text());
    }
}

void WebRtcPeerConnectionImpl::ReportChatter(const std::function<std::string()>& text) const {
    // Unlike Report, this drops the entry when the context is gone.
    if (context) context->Report(Log::Level::Information, text, /*isChatter=*/true);
}

}  // namespace Vorn::Voip::WebRtc
