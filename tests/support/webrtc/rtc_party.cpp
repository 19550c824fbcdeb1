/*
 * Wraps a peer connection and records its events in a journal. The callbacks write under a mutex
 * and `Seen` copies under the same one, so a test reads a snapshot while events keep coming. For a
 * call, one party makes an `Offer`, the other an `Answer`, the test sets that answer on the first,
 * and `TrickleWith` is repeated as candidates appear.
 */
#include "support/webrtc/rtc_party.h"

namespace Vorn::Testing {

// `Recorders` copies `shared`, which must therefore stay declared before `connection`.
RtcParty::RtcParty(RtcStack& stack, std::vector<RtcIceServer> servers)
    : connection(stack, std::move(servers), Recorders()) {
    connection.AddAudioTrack({{.payloadType = 9, .name = "G722", .clockRate = 8000}});
}

RtcParty::Journal RtcParty::Seen() const {
    const std::scoped_lock lock(shared->mutex);
    return shared->journal;
}

RtcDescription RtcParty::Offer() {
    const auto offer = connection.CreateOffer();
    connection.SetLocalDescription(offer);
    return offer;
}

RtcDescription RtcParty::Answer(const RtcDescription& offer) {
    if (connection.SetRemoteDescription(offer) != RtcVerdict::Ok) throw std::runtime_error("Refused: " + offer.sdp);
    const auto answer = connection.CreateAnswer();
    connection.SetLocalDescription(answer);
    return answer;
}

std::vector<RtcCandidate> RtcParty::TakeCandidates() {
    auto candidates = Seen().candidates;
    // The journal keeps all candidates, so those handed out before are dropped from the copy: with
    // 3 gathered and 2 taken, 1 is returned and the count becomes 3.
    candidates.erase(candidates.begin(), candidates.begin() + candidatesTaken);
    candidatesTaken += candidates.size();
    return candidates;
}

void RtcParty::TrickleWith(RtcParty& other) {
    for (const auto& candidate : TakeCandidates()) other->AddIceCandidate(candidate);
    for (const auto& candidate : other.TakeCandidates()) connection.AddIceCandidate(candidate);
}

RtcEvents RtcParty::Recorders() const {
    const auto record = [this](auto note) {
        // Holding the pointer rather than `this` keeps the journal alive as long as a callback
        // exists, even past the party.
        return [shared = shared, note](const auto&... args) {
            const std::scoped_lock lock(shared->mutex);
            note(shared->journal, args...);
        };
    };
    return {
        .formatsNegotiated = record([](Journal& seen, const auto& formats) { seen.formats = formats; }),
        .connectionStateChanged = record([](Journal& seen, auto state) { seen.states.push_back(state); }),
        .iceStateChanged = record([](Journal& seen, auto state) { seen.iceStates.push_back(state); }),
        .candidateGathered = record([](Journal& seen, const auto& candidate) {
            // An empty candidate marks the end of gathering.
            seen.gatheringEnded = !candidate;
            if (candidate) seen.candidates.push_back(*candidate);
        }),
        .rtpReceived = record([](Journal& seen, auto, RtpPacket packet) {
            // The payload is a view that may not outlast the callback, so its bytes are copied,
            // and the view is emptied before the header is stored.
            const ByteView payload = std::exchange(packet.payload, {});
            seen.packets.push_back({packet, Bytes(payload.begin(), payload.end())});
        }),
        .reportReceived = record([](Journal& seen, auto, const auto& report) { seen.reports.push_back(report); }),
        .stunReceived = record([](Journal& seen, auto, auto remote, bool relayed) {
            seen.stunFrom = remote;
            seen.relayed = relayed;
        }),
    };
}

}  // namespace Vorn::Testing
