#pragma once

#include <optional>
#include <string>

#include "vorn/engine/core/data/bytes.h"

namespace Vorn::Engine {

/// What a compound RTCP packet says of the media that its sender has sent and received (RFC 3550).
struct RtcpReport {
    struct Sending {
        std::uint64_t ntpTime = 0;  ///< Seconds since 1900, with 32 bits of fraction.
        std::uint32_t timestamp = 0;
        std::uint32_t packets = 0;
        std::uint32_t bytes = 0;

        bool operator==(const Sending&) const = default;
    };

    struct Reception {
        std::uint32_t ssrc = 0;
        std::uint8_t fractionLost = 0;  ///< Of 256, since the report before.
        std::int32_t packetsLost = 0;   ///< In all; duplicates count against it.
        std::uint32_t highestSequenceNumber = 0;
        std::uint32_t jitter = 0;                  ///< In units of the RTP clock.
        std::uint32_t lastSenderReport = 0;        ///< The middle 32 bits of its `ntpTime`.
        std::uint32_t delaySinceSenderReport = 0;  ///< In 65536ths of a second.

        bool operator==(const Reception&) const = default;
    };

    std::uint32_t ssrc = 0;
    std::optional<Sending> sending;
    std::vector<Reception> receptions;
    std::string canonicalName;

    /// One line, for a log.
    std::string Summary() const;

    bool operator==(const RtcpReport&) const = default;
};

/// Tells RTCP from the RTP that shares its port (RFC 5761).
bool IsRtcp(ByteView bytes);

/// Nothing unless `bytes` are whole packets that begin with a sender or receiver report. Those after it are passed
/// over, except for the canonical name.
std::optional<RtcpReport> ParseRtcp(ByteView bytes);

/// What one packet can count: five bits of receptions, and one byte of the name's length.
inline constexpr std::size_t MostRtcpReceptions = 31;
inline constexpr std::size_t LongestRtcpName = 255;

/// Holds at most `MostRtcpReceptions` receptions and `LongestRtcpName` bytes of the name; those beyond are left out.
Bytes WriteRtcp(const RtcpReport& report);

}  // namespace Vorn::Engine
