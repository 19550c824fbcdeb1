#pragma once

#include <chrono>

#include "vorn/engine/webrtc/formats/rtcp.h"
#include "vorn/engine/webrtc/formats/rtp.h"
#include "vorn/engine/webrtc/formats/sdp.h"

namespace Vorn::Engine {

/// Numbers the packets of the outgoing stream, and keeps the figures of both streams for the reports (RFC 3550).
class RtpSession {
public:
    using Instant = std::chrono::steady_clock::time_point;

    RtpSession(std::uint32_t ssrc, std::string canonicalName);

    RtpAudioFormat format;

    RtpPacket NextPacket(std::uint32_t duration, ByteView payload, Instant now);
    void Note(const RtpPacket& received, Instant now);
    void Note(const RtcpReport& received, Instant now);
    RtcpReport NextReport(Instant now);

private:
    /// Sequence numbers are counted on beyond their 16 bits.
    struct Source {
        std::uint32_t ssrc = 0;
        std::int64_t first = 0;
        std::int64_t highest = 0;
        std::int64_t received = 0;
        std::int64_t expectedAtLastReport = 0;
        std::int64_t receivedAtLastReport = 0;
        std::uint32_t lastTransit = 0;
        double jitter = 0;
        std::uint32_t lastSenderReport = 0;
        Instant lastSenderReportArrival;
    };

    std::uint32_t ClockUnits(Instant::duration time) const;
    RtcpReport::Reception NextReception(Instant now);

    std::uint32_t ssrc;
    std::string canonicalName;
    std::uint16_t sequenceNumber;
    std::uint32_t timestamp;
    RtcpReport::Sending sent;  ///< With the timestamp of the last packet.
    Instant lastSent;
    std::optional<Source> source;
};

}  // namespace Vorn::Engine
