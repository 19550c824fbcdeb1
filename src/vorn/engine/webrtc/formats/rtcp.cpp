/*
 * Reads and writes compound RTCP packets. For reading, TakePacket cuts one packet at a time off
 * the front of the bytes; the first must be a report, and of the others only a source description
 * is used, for its canonical name. For writing, a report and a source description are each built
 * as a body first, because AppendPacket needs the body's size for the header. The readers and
 * writers must agree on the order of the fields.
 */
#include "vorn/engine/webrtc/formats/rtcp.h"

#include <fmt/core.h>

#include "vorn/engine/webrtc/formats/network_order.h"

namespace Vorn::Engine {
namespace {

using namespace NetworkOrder;

enum PacketType : std::uint8_t { SenderReport = 200, ReceiverReport = 201, SourceDescription = 202 };

constexpr std::uint8_t VersionMask = 0xC0;
constexpr std::uint8_t Version = 0x80;
constexpr std::uint8_t CountMask = 0x1F;
static_assert(CountMask == MostRtcpReceptions);
constexpr std::uint8_t CanonicalNameItem = 1;

constexpr std::size_t HeaderSize = 4;
constexpr std::size_t SendingSize = 20;
// Six words of 32 bits, as ReadReception reads and AppendReport writes them.
constexpr std::size_t ReceptionSize = 24;

struct Packet {
    std::uint8_t type;
    std::size_t count;
    ByteView body;
};

// Takes the first packet off `bytes`, or leaves them as they are on failure. The length field
// counts words of 4 bytes without the header: a 6 means a body of 24 bytes and a packet of 28. The
// body is a view into the caller's bytes.
std::optional<Packet> TakePacket(ByteView& bytes) {
    if (bytes.size() < HeaderSize || (bytes[0] & VersionMask) != Version) return std::nullopt;
    const std::size_t size = 4 * Read<std::uint16_t>(bytes, 2);
    if (size > bytes.size() - HeaderSize) return std::nullopt;
    const Packet packet{bytes[1], static_cast<std::size_t>(bytes[0] & CountMask), bytes.subspan(HeaderSize, size)};
    bytes = bytes.subspan(HeaderSize + size);
    return packet;
}

// The block must hold ReceptionSize bytes. The packets lost are a signed number of 24 bits that
// shares a word with the fraction: shifting left drops the fraction, and shifting back as a signed
// number spreads the sign, so 0xFFFFFF becomes -1.
RtcpReport::Reception ReadReception(ByteView block) {
    return {.ssrc = Read<std::uint32_t>(block, 0),
            .fractionLost = block[4],
            .packetsLost = static_cast<std::int32_t>(Read<std::uint32_t>(block, 4) << 8) >> 8,
            .highestSequenceNumber = Read<std::uint32_t>(block, 8),
            .jitter = Read<std::uint32_t>(block, 12),
            .lastSenderReport = Read<std::uint32_t>(block, 16),
            .delaySinceSenderReport = Read<std::uint32_t>(block, 20)};
}

std::optional<RtcpReport> ReadReport(const Packet& packet) {
    const auto& [type, count, body] = packet;
    const std::size_t receptionsStart = 4 + (type == SenderReport ? SendingSize : 0);
    if (type != SenderReport && type != ReceiverReport) return std::nullopt;
    // The count comes from the packet and must be checked before the blocks are read. A sender
    // report with 2 receptions needs 4 + 20 + 48 = 72 bytes; whatever follows them is passed over.
    if (body.size() < receptionsStart + count * ReceptionSize) return std::nullopt;

    RtcpReport report{.ssrc = Read<std::uint32_t>(body, 0)};
    if (type == SenderReport) {
        report.sending = {.ntpTime = Read<std::uint64_t>(body, 4),
                          .timestamp = Read<std::uint32_t>(body, 12),
                          .packets = Read<std::uint32_t>(body, 16),
                          .bytes = Read<std::uint32_t>(body, 20)};
    }
    for (std::size_t i = 0; i < count; ++i) {
        report.receptions.push_back(ReadReception(body.subspan(receptionsStart + i * ReceptionSize)));
    }
    return report;
}

/// Looks through the items of the first source that is described.
std::string_view ReadCanonicalName(ByteView body) {
    // Items start after the source's 4 bytes, each with a type, a length and its text; type 0 ends
    // them. An item at 4 with 5 bytes of text puts the next at 11. A name that claims more than
    // the body holds is cut at its end.
    for (std::size_t item = 4; item + 2 <= body.size() && body[item] != 0; item += 2 + body[item + 1]) {
        if (body[item] == CanonicalNameItem) return AsText(body).substr(item + 2, body[item + 1]);
    }
    return {};
}

// The count must fit into five bits, or it would spill into the version, and the body must be a
// multiple of 4 bytes, or the length would be rounded down.
void AppendPacket(Bytes& bytes, PacketType type, std::size_t count, ByteView body) {
    bytes.push_back(Version | count);
    bytes.push_back(type);
    Append<std::uint16_t>(bytes, body.size() / 4);
    bytes.insert(bytes.end(), body.begin(), body.end());
}

void AppendReport(Bytes& bytes, const RtcpReport& report) {
    Bytes body;
    Append<std::uint32_t>(body, report.ssrc);
    if (const auto& sending = report.sending) {
        Append<std::uint64_t>(body, sending->ntpTime);
        for (const auto word : {sending->timestamp, sending->packets, sending->bytes})
            Append<std::uint32_t>(body, word);
    }
    const auto count = std::min(report.receptions.size(), MostRtcpReceptions);
    for (const auto& reception : std::span(report.receptions).first(count)) {
        // The mask keeps a negative loss out of the fraction's byte: -1 is written as 0xFFFFFF.
        const std::uint32_t loss = std::uint32_t{reception.fractionLost} << 24 | (reception.packetsLost & 0xFF'FFFF);
        for (const auto word : {reception.ssrc, loss, reception.highestSequenceNumber, reception.jitter,
                                reception.lastSenderReport, reception.delaySinceSenderReport}) {
            Append<std::uint32_t>(body, word);
        }
    }
    AppendPacket(bytes, report.sending ? SenderReport : ReceiverReport, count, body);
}

void AppendSourceDescription(Bytes& bytes, const RtcpReport& report) {
    const auto name = std::string_view(report.canonicalName).substr(0, LongestRtcpName);
    Bytes body;
    Append<std::uint32_t>(body, report.ssrc);
    body.push_back(CanonicalNameItem);
    body.push_back(name.size());
    body.insert(body.end(), name.begin(), name.end());
    // A name of 5 bytes makes 11, padded to 12; one of 6 makes 12, padded to 16 to have its zero.
    body.resize((body.size() / 4 + 1) * 4);  // At least one zero ends the items.
    AppendPacket(bytes, SourceDescription, 1, body);
}

}  // namespace

std::string RtcpReport::Summary() const {
    auto text = fmt::format("{} report of {:08x}", sending ? "Sender" : "Receiver", ssrc);
    if (sending) text += fmt::format("; sent {} packets, {} bytes", sending->packets, sending->bytes);
    for (const auto& reception : receptions) {
        text += fmt::format("; from {:08x} up to number {}, {} lost, jitter {}", reception.ssrc,
                            reception.highestSequenceNumber, reception.packetsLost, reception.jitter);
    }
    return text;
}

bool IsRtcp(ByteView bytes) {
    // In RTP this byte holds the marker and the payload type, so a marked packet with a payload
    // type from 64 to 95 would count as RTCP.
    return bytes.size() >= 2 && bytes[1] >= 192 && bytes[1] <= 223;
}

std::optional<RtcpReport> ParseRtcp(ByteView bytes) {
    const auto first = TakePacket(bytes);
    auto report = first ? ReadReport(*first) : std::nullopt;
    while (report && !bytes.empty()) {
        const auto packet = TakePacket(bytes);
        // One broken packet at the end discards the report already read.
        if (!packet) return std::nullopt;
        if (packet->type == SourceDescription) report->canonicalName = ReadCanonicalName(packet->body);
    }
    return report;
}

Bytes WriteRtcp(const RtcpReport& report) {
    Bytes bytes;
    // The report goes first, since ParseRtcp accepts nothing else there.
    AppendReport(bytes, report);
    AppendSourceDescription(bytes, report);
    return bytes;
}

}  // namespace Vorn::Engine
