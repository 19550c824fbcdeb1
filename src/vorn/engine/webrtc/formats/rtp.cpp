/*
 * Reads and writes single RTP packets. The parser works out where the header ends and how much
 * padding there is, checks both against the size, and returns the payload between them as a view.
 * The writer produces the fixed header and a copy of the payload, with no sources, extension or
 * padding.
 */
#include "vorn/engine/webrtc/formats/rtp.h"

#include "vorn/engine/webrtc/formats/network_order.h"

namespace Vorn::Engine {
namespace {

using namespace NetworkOrder;

constexpr std::size_t FixedHeaderSize = 12;

// The first byte.
constexpr std::uint8_t VersionMask = 0xC0;
constexpr std::uint8_t Version = 0x80;
constexpr std::uint8_t HasPadding = 0x20;
constexpr std::uint8_t HasExtension = 0x10;
constexpr std::uint8_t SourceCountMask = 0x0F;

// The second byte.
constexpr std::uint8_t Marker = 0x80;
constexpr std::uint8_t PayloadTypeMask = 0x7F;

}  // namespace

std::optional<RtpPacket> ParseRtp(ByteView bytes) {
    if (bytes.size() < FixedHeaderSize || (bytes[0] & VersionMask) != Version) return std::nullopt;

    // Each contributing source takes 4 bytes, so the header has at most 12 + 60 = 72 before an
    // extension.
    std::size_t headerSize = FixedHeaderSize + 4 * (bytes[0] & SourceCountMask);
    if (bytes[0] & HasExtension) {
        // The extension's own 4 bytes must be there before its length is read. That length counts
        // words after them: a 2 adds 4 + 8 = 12 bytes.
        if (headerSize + 4 > bytes.size()) return std::nullopt;
        headerSize += 4 + 4 * Read<std::uint16_t>(bytes, headerSize + 2);
    }
    const bool padded = bytes[0] & HasPadding;
    // The last byte counts the padding including itself, so 0 is invalid when the flag is set.
    const std::size_t padding = padded ? bytes.back() : 0;
    // Keeps the payload's size below from wrapping round; an empty payload is allowed.
    if (headerSize + padding > bytes.size() || (padded && padding == 0)) return std::nullopt;

    return RtpPacket{.ssrc = Read<std::uint32_t>(bytes, 8),
                     .sequenceNumber = Read<std::uint16_t>(bytes, 2),
                     .timestamp = Read<std::uint32_t>(bytes, 4),
                     .payloadType = static_cast<std::uint8_t>(bytes[1] & PayloadTypeMask),
                     .marker = (bytes[1] & Marker) != 0,
                     .payload = bytes.subspan(headerSize, bytes.size() - headerSize - padding)};
}

Bytes WriteRtp(const RtpPacket& packet) {
    Bytes bytes;
    bytes.reserve(FixedHeaderSize + packet.payload.size());
    bytes.push_back(Version);
    // The mask keeps a payload type above 127 from setting the marker.
    bytes.push_back((packet.marker ? Marker : 0) | (packet.payloadType & PayloadTypeMask));
    Append<std::uint16_t>(bytes, packet.sequenceNumber);
    Append<std::uint32_t>(bytes, packet.timestamp);
    Append<std::uint32_t>(bytes, packet.ssrc);
    bytes.insert(bytes.end(), packet.payload.begin(), packet.payload.end());
    return bytes;
}

}  // namespace Vorn::Engine
