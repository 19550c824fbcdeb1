#pragma once

#include "vorn/engine/webrtc/rtc_negotiation.h"
#include "vorn/engine/webrtc/rtc_stack.h"

namespace Vorn::Engine {

class DtlsCertificate;
class MediaTransport;

/// An encrypted connection to one other peer that carries one audio track both ways.
///
/// Its owner carries descriptions and candidates between the two sides. No call waits for the network. It may be used
/// from any thread, but from one at a time, and must not outlive its stack.
class RtcPeerConnection {
public:
    /// A server that cannot be used is logged and skipped. The events are kept until the stack's thread has closed the
    /// connection, which is a moment after this object is gone, so they should own what they touch.
    RtcPeerConnection(RtcStack& stack, std::vector<RtcIceServer> servers, RtcEvents events);
    RtcPeerConnection(const RtcPeerConnection&) = delete;
    RtcPeerConnection& operator=(const RtcPeerConnection&) = delete;
    ~RtcPeerConnection();

    /// The track sends and receives in these formats, the preferred one first. It comes before any description.
    void AddAudioTrack(std::vector<RtpAudioFormat> formats) { negotiation.formats = std::move(formats); }

    RtcDescription CreateOffer() const { return negotiation.CreateOffer(); }

    /// Throws `std::logic_error` unless a remote offer is waiting for its answer.
    RtcDescription CreateAnswer() const { return negotiation.CreateAnswer(); }

    /// Takes what `CreateOffer` or `CreateAnswer` gave, and begins to gather candidates.
    void SetLocalDescription(const RtcDescription& description);

    [[nodiscard]] RtcVerdict SetRemoteDescription(const RtcDescription& description);

    /// A candidate may come before the description that it belongs to. One that is of no use, such as TCP or a hidden
    /// address, is passed over. Throws `std::invalid_argument` for one that cannot be read.
    void AddIceCandidate(const RtcCandidate& candidate);

    /// Sends one packet, and advances the timestamp by `duration` units of the RTP clock. Does nothing unless the
    /// connection is up.
    void SendAudio(std::uint32_t duration, ByteView encoded);

    /// Tells the other side, and ends for good. A reason is logged.
    void Close(std::string_view reason = {});

private:
    RtcPeerConnection(RtcStack& stack, std::vector<RtcIceServer> servers, RtcEvents events,
                      std::shared_ptr<const DtlsCertificate> certificate);

    /// Has the stack's thread call `use`, unless the connection is closed.
    void WithTransport(std::function<void(MediaTransport&)> use);

    RtcStack& stack;
    RtcNegotiation negotiation;
    std::shared_ptr<MediaTransport> transport;  ///< Null once closed.
};

}  // namespace Vorn::Engine
