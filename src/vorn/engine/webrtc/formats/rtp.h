#pragma once

#include <optional>

#include "vorn/engine/core/data/bytes.h"

namespace Vorn::Engine {

/// One packet of media (RFC 3550).
struct RtpPacket {
    std::uint32_t ssrc = 0;
    std::uint16_t sequenceNumber = 0;
    std::uint32_t timestamp = 0;
    std::uint8_t payloadType = 0;
    bool marker = false;
    ByteView payload;
};

/// The payload is a view into `bytes`, without contributing sources, header extension and padding.
std::optional<RtpPacket> ParseRtp(ByteView bytes);

Bytes WriteRtp(const RtpPacket& packet);

}  // namespace Vorn::Engine
