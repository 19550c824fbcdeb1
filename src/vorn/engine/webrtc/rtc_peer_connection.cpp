/*
 * Splits the work of a connection between two threads. The negotiation runs on the caller's
 * thread, while work on an existing `MediaTransport` is posted to the stack's thread with copies
 * of the data, so that a task need not read the negotiation. Wrong turns and unreadable input are
 * therefore reported to the caller at once, before anything is posted.
 */
#include "vorn/engine/webrtc/rtc_peer_connection.h"

#include <fmt/core.h>

#include "vorn/engine/core/system/log.h"
#include "vorn/engine/webrtc/transport/media_transport.h"

namespace Vorn::Engine {

RtcPeerConnection::RtcPeerConnection(RtcStack& stack, std::vector<RtcIceServer> servers, RtcEvents events)
    : RtcPeerConnection(stack, std::move(servers), std::move(events), std::make_shared<DtlsCertificate>()) {}

// The certificate is read for its fingerprint before it is moved into the transport. This relies
// on `negotiation` being declared before `transport`, as members are initialised in that order.
RtcPeerConnection::RtcPeerConnection(RtcStack& stack, std::vector<RtcIceServer> servers, RtcEvents events,
                                     std::shared_ptr<const DtlsCertificate> certificate)
    : stack(stack),
      negotiation(RtcIdentity::New(certificate->Fingerprint())),
      transport(std::make_shared<MediaTransport>(*stack.thread, negotiation.Identity(), std::move(certificate),
                                                 std::move(events))) {
    WithTransport([options = stack.options, servers = std::move(servers)](MediaTransport& media) {
        media.Open(options, servers);
    });
}

RtcPeerConnection::~RtcPeerConnection() {
    Close();
}

void RtcPeerConnection::SetLocalDescription(const RtcDescription& description) {
    negotiation.SetLocal(description.type);
    // The side that offers controls the ICE checks. A lite peer cannot, so this side takes control
    // even when it answers.
    const bool controlling = description.type == RtcDescription::Type::Offer || negotiation.RemoteIsIceLite();
    WithTransport([controlling, labels = negotiation.CandidateLabels()](MediaTransport& media) {
        media.Gather(controlling, labels);
    });
}

RtcVerdict RtcPeerConnection::SetRemoteDescription(const RtcDescription& description) {
    // A closed connection is turned away before the negotiation can change.
    const auto verdict = transport ? negotiation.SetRemote(description) : RtcVerdict::WrongState;
    if (verdict == RtcVerdict::Ok) {
        WithTransport([agreement = *negotiation.Agreement()](MediaTransport& media) { media.Apply(agreement); });
    }
    return verdict;
}

void RtcPeerConnection::AddIceCandidate(const RtcCandidate& candidate) {
    if (candidate.text.empty()) return;  // Browsers say so when they have no more.
    const auto parsed = ParseIceCandidate(candidate.text);
    if (!parsed) throw std::invalid_argument(fmt::format("\"{}\" is not an ICE candidate.", candidate.text));
    WithTransport([remote = *parsed](MediaTransport& media) { media.AddRemoteCandidate(remote); });
}

void RtcPeerConnection::SendAudio(std::uint32_t duration, ByteView encoded) {
    // `encoded` is only a view, and its bytes may be gone when the task runs.
    WithTransport([duration, payload = Bytes(encoded.begin(), encoded.end())](MediaTransport& media) {
        media.SendAudio(duration, payload);
    });
}

void RtcPeerConnection::Close(std::string_view reason) {
    if (!transport) return;
    if (!reason.empty()) Log::Info(fmt::format("Closing a peer connection: {}", reason));
    // The move leaves `transport` null, so a second close and later posts do nothing. The task
    // keeps the transport alive until it has run.
    stack.Post([media = std::move(transport)] { media->Close(); });
}

void RtcPeerConnection::WithTransport(std::function<void(MediaTransport&)> use) {
    if (!transport) return;
    stack.Post([media = transport, use = std::move(use)] {
        // Asked on the stack's thread, since the transport may have closed after the task was
        // posted.
        if (!media->IsClosed()) use(*media);
    });
}

}  // namespace Vorn::Engine
