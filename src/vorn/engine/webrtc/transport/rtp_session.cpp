/*
 * Keeps the running figures of one outgoing and one incoming RTP stream and turns them into RTCP
 * reports. `NextPacket` and the two `Note` methods fold what passes into `sent` and `source`, and
 * `NextReport` reads both. A report also moves the marks that the next loss figure is counted
 * from, so it is not a harmless query. Timestamps and jitter share the clock rate in `format`.
 */
#include "vorn/engine/webrtc/transport/rtp_session.h"

#include <utility>

#include "vorn/engine/core/data/random.h"

namespace Vorn::Engine {
namespace {

using namespace std::chrono;

std::uint64_t NtpNow() {
    constexpr seconds from1900To1970{2'208'988'800};
    const auto time = system_clock::now().time_since_epoch();
    const auto whole = floor<seconds>(time);
    // Below one second the microseconds need 20 bits, so the shift fits into 64. Half a second
    // gives 500,000 * 2^32 / 1,000,000 = 2^31.
    const std::uint64_t fraction = (duration_cast<microseconds>(time - whole).count() << 32) / 1'000'000;
    return static_cast<std::uint64_t>((whole + from1900To1970).count()) << 32 | fraction;
}

}  // namespace

// Both counters start at random, but far from their wrap, which a receiver that has only just joined may misread.
RtpSession::RtpSession(std::uint32_t ssrc, std::string canonicalName)
    : ssrc(ssrc),
      canonicalName(std::move(canonicalName)),
      sequenceNumber(Random::Integer(0, 1 << 15)),
      timestamp(Random::Integer(0, 1 << 30)) {}

RtpPacket RtpSession::NextPacket(std::uint32_t duration, ByteView payload, Instant now) {
    // The packet carries the time at which its payload begins: from 1000, a duration of 960 sends
    // 1000 and leaves 1960 for the next.
    sent.timestamp = std::exchange(timestamp, timestamp + duration);
    sent.packets += 1;
    sent.bytes += payload.size();
    lastSent = now;
    return {.ssrc = ssrc,
            .sequenceNumber = sequenceNumber++,
            .timestamp = sent.timestamp,
            .payloadType = format.payloadType,
            .payload = payload};
}

void RtpSession::Note(const RtpPacket& received, Instant now) {
    // The two clocks have unrelated origins, so this difference means nothing by itself. Only its
    // change from packet to packet is used.
    const std::uint32_t transit = ClockUnits(now.time_since_epoch()) - received.timestamp;
    // Another SSRC starts all figures afresh. With `lastTransit` set to this packet's own, its
    // first change is 0.
    if (!source || source->ssrc != received.ssrc) {
        const auto number = received.sequenceNumber;
        source = Source{.ssrc = received.ssrc, .first = number, .highest = number, .lastTransit = transit};
    }
    source->received += 1;
    // The signed 16-bit difference carries the count across the wrap: after 65,535, number 0 is 1
    // ahead and gives 65,536. A late packet is behind and adds 0, though it counts as received.
    source->highest += std::max<int>(0, static_cast<std::int16_t>(received.sequenceNumber - source->highest));
    const double change = static_cast<std::int32_t>(transit - std::exchange(source->lastTransit, transit));
    source->jitter += (std::abs(change) - source->jitter) / 16;
}

void RtpSession::Note(const RtcpReport& received, Instant now) {
    if (!source || source->ssrc != received.ssrc || !received.sending) return;
    source->lastSenderReport = received.sending->ntpTime >> 16;
    source->lastSenderReportArrival = now;
}

RtcpReport RtpSession::NextReport(Instant now) {
    RtcpReport report{.ssrc = ssrc, .canonicalName = canonicalName};
    if (sent.packets > 0) {
        report.sending = sent;
        report.sending->ntpTime = NtpNow();
        // Moves the copy's timestamp to the moment of `ntpTime`, as the pair must name one
        // instant: 20 ms after the last packet, a 48,000 Hz clock adds 960.
        report.sending->timestamp += ClockUnits(now - lastSent);
    }
    if (source) report.receptions.push_back(NextReception(now));
    return report;
}

std::uint32_t RtpSession::ClockUnits(Instant::duration time) const {
    // Going through a signed 64-bit number lets large times wrap modulo 2^32. A double beyond the
    // range of the unsigned type may not be converted directly.
    return static_cast<std::int64_t>(duration<double>(time).count() * format.clockRate);
}

RtcpReport::Reception RtpSession::NextReception(Instant now) {
    constexpr std::int64_t mostLost = 0x7F'FFFF;
    using ReportTicks = duration<std::int64_t, std::ratio<1, 65'536>>;

    const auto expected = source->highest - source->first + 1;
    const auto newlyExpected = expected - std::exchange(source->expectedAtLastReport, expected);
    const auto newlyReceived = source->received - std::exchange(source->receivedAtLastReport, source->received);
    // With 100 newly expected and 95 received, 5 are lost and the fraction is 256 * 5 / 100 = 12.
    // Duplicates can make this negative, which is reported as 0. The fraction stays below 256,
    // because `expected` grows only when a packet arrives.
    const auto newlyLost = newlyExpected - newlyReceived;
    const auto delay = source->lastSenderReport ? now - source->lastSenderReportArrival : Instant::duration();
    return {.ssrc = source->ssrc,
            .fractionLost = static_cast<std::uint8_t>(newlyLost > 0 ? 256 * newlyLost / newlyExpected : 0),
            .packetsLost = static_cast<std::int32_t>(std::clamp(expected - source->received, -mostLost, mostLost)),
            .highestSequenceNumber = static_cast<std::uint32_t>(source->highest),
            .jitter = static_cast<std::uint32_t>(source->jitter),
            .lastSenderReport = source->lastSenderReport,
            .delaySinceSenderReport = static_cast<std::uint32_t>(duration_cast<ReportTicks>(delay).count())};
}

}  // namespace Vorn::Engine
