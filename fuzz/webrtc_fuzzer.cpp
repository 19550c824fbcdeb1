// What the other side of a voice connection can say: descriptions, candidates, server URIs, RTP and RTCP. Every input
// is tried as each of them. Packets are written as the lines of a script.

#include "fuzzing.h"
#include "script.h"
#include "vorn/engine/webrtc/formats/ice_server_uri.h"
#include "vorn/engine/webrtc/rtc_negotiation.h"
#include "vorn/engine/webrtc/transport/rtp_session.h"
#include "vorn/voip/audio/rtp_bufferer.h"

namespace Vorn::Fuzzing {
namespace {

using namespace std::chrono_literals;
using Type = RtcDescription::Type;

const RtpAudioFormat G722{.payloadType = 9, .name = "G722", .clockRate = 8000};

RtcNegotiation NewNegotiation() {
    static const auto identity = RtcIdentity::New({"sha-256", Bytes(32)});
    RtcNegotiation negotiation(identity);
    negotiation.formats = {G722};
    return negotiation;
}

void TryDescription(const std::string& sdp) {
    RtcNegotiation answerer = NewNegotiation();
    RtcNegotiation offerer = NewNegotiation();
    offerer.SetLocal(Type::Offer);
    if (answerer.SetRemote({Type::Offer, sdp}) != RtcVerdict::Ok) return;

    Require(offerer.SetRemote(answerer.CreateAnswer()) == RtcVerdict::Ok, "an offer that is taken gets a sound answer");
    answerer.SetLocal(Type::Answer);
    answerer.SetLocal(Type::Offer);
    answerer.SetRemote({Type::Answer, sdp});
}

void TryCandidate(std::string_view text) {
    const auto candidate = ParseIceCandidate(text);
    if (candidate)
        Require(ParseIceCandidate(WriteIceCandidate(*candidate)).has_value(), "a candidate can be passed on");
}

void TryServerUri(std::string_view text) {
    if (const auto uri = ParseIceServerUri(text)) Require(!uri->host.empty(), "a server has a host");
}

/// Takes packets the way they go from the wire to the clip that is played.
class Listener {
public:
    Listener() { session.format = G722; }

    void Receive(ByteView packet) {
        now += 32ms;
        IsRtcp(packet) ? ReceiveReport(packet) : ReceiveMedia(packet);
        playPosition = (playPosition + 512) % clip.Length();
        bufferer.Commit(playPosition, clip);
    }

private:
    void ReceiveReport(ByteView packet) {
        const auto report = ParseRtcp(packet);
        if (!report) return;
        Require(!report->Summary().empty() && ParseRtcp(WriteRtcp(*report)) == report, "a report reads back");
        session.Note(*report, now);
        Require(ParseRtcp(WriteRtcp(session.NextReport(now))).has_value(), "our own report is sound");
    }

    void ReceiveMedia(ByteView packet) {
        const auto rtp = ParseRtp(packet);
        if (!rtp) return;
        session.Note(*rtp, now);
        bufferer.AddRtp({.timestamp = rtp->timestamp << 1, .payload = {rtp->payload.begin(), rtp->payload.end()}});
    }

    RtpSession session{1, "listener"};
    RtpSession::Instant now;
    AudioClip clip{"Voice", 2048, 16'000};
    Voip::RtpBufferer bufferer{512, 1024};
    int playPosition = 0;
};

}  // namespace

void Try(ByteView input) {
    std::string_view text = AsText(input);
    TryDescription(std::string(text));
    Listener listener;
    while (!text.empty()) {
        const std::string_view line = Take(text, '\n');
        TryCandidate(line);
        TryServerUri(line);
        // A copy of the exact size, so that a read beyond its end is seen.
        const std::string packet = Payload(line);
        listener.Receive(Bytes(packet.begin(), packet.end()));
    }
}

}  // namespace Vorn::Fuzzing
