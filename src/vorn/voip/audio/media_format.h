/*
 * Numbers audio and video formats by their RTP payload type, so a cast to the underlying type
 * gives the number to put in a packet.
 */
#pragma once

#include <cstdint>

namespace Vorn::Voip::Implementations {

/// The static RTP payload types (RFC 3551).
enum class MediaFormat : std::uint8_t {
    PCMU = 0,
    GSM = 3,
    G723 = 4,
    DVI4 = 5,
    DVI4_16K = 6,
    LPC = 7,
    PCMA = 8,
    G722 = 9,
    L16_2 = 10,
    L16 = 11,
    QCELP = 12,
    CN = 13,
    MPA = 14,
    G728 = 15,
    DVI4_11K = 16,
    DVI4_22K = 17,
    G729 = 18,
    CELB = 24,
    JPEG = 26,
    NV = 28,
    H261 = 31,
    MPV = 32,
    MP2T = 33,
    H263 = 34
};

}  // namespace Vorn::Voip::Implementations
