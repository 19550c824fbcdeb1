/*
 * Turns received packets into sound inside a looping clip while that clip is being played. Advance
 * moves the absolute play position on and silences what now lies behind it, then Flush places the
 * waiting packets relative to that position, so it needs one to be set. Packets that keep missing
 * the sync window bring about a new offset between timestamps and positions.
 */
#include "vorn/voip/audio/rtp_bufferer.h"

#include <fmt/core.h>

#include "vorn/voip/audio/ring.h"

namespace Vorn::Voip {

std::string AudioRtp::ToString() const {
    return fmt::format("remoteEndPoint: {} ssrc: {} seqnum: {} timestamp: {} payloadID: {} marker: {} payloadLen {}",
                       remoteEndPoint, ssrc, seqnum, timestamp, payloadID, marker ? "True" : "False", payload.size());
}

AudioStats RtpBufferer::Advance(int playPosition, AudioClip& clip) {
    const std::int64_t from = absTimeSamples.value_or(playPosition);
    std::vector<float> played(SamplesSince(from, playPosition, clip));
    absTimeSamples = from + std::ssize(played);

    clip.Read(from, played);
    const auto stats = AudioStats::Of(played);
    std::ranges::fill(played, 0.0F);
    clip.Write(from, played);
    return stats;
}

void RtpBufferer::Flush(AudioClip& clip) {
    if (rtps.empty()) return;
    CountMisses();
    if (missedRtps >= RESYNC_AFTER_RTP_MISS_NUM) Resynchronise();
    for (const AudioRtp& rtp : rtps) {
        // A packet reaching more than a lap ahead would overwrite sound that is still to be
        // played, and a late one would be heard a lap later, so both are dropped.
        if (LiesWithin(rtp, clip.Length())) Write(rtp, clip);
    }
    rtps.clear();
}

AudioStats RtpBufferer::Commit(int playPosition, AudioClip& clip) {
    const AudioStats stats = Advance(playPosition, clip);
    Flush(clip);
    return stats;
}

bool RtpBufferer::LiesWithin(const AudioRtp& rtp, int samplesAhead) const {
    const std::int64_t lead = StartOf(rtp) - absTimeSamples.value();
    const auto length = static_cast<std::int64_t>(G722AudioDecoder::GetDecodedSampleCount(rtp.payload.size()));
    return lead >= 0 && lead + length <= samplesAhead;
}

void RtpBufferer::CountMisses() {
    for (const AudioRtp& rtp : rtps) {
        // Stopping at the limit keeps a later packet inside the window from resetting the count
        // before Flush has acted on it.
        if (missedRtps >= RESYNC_AFTER_RTP_MISS_NUM) return;
        missedRtps = LiesWithin(rtp, syncSamples) ? 0 : missedRtps + 1;
    }
}

void RtpBufferer::Resynchronise() {
    rtps.erase(rtps.begin(), rtps.end() - 1);
    // With the position at 10000, a latency of 3200 and a timestamp of 5000, the offset becomes
    // 8200, so that packet starts at 13200.
    bufferOffset = absTimeSamples.value() + latencySamples - rtps.back().timestamp;
    missedRtps = 0;
}

void RtpBufferer::Write(const AudioRtp& rtp, AudioClip& clip) {
    const auto pcm = decoder.Decode(rtp.payload);
    std::vector<float> samples(pcm.size());
    std::ranges::transform(pcm, samples.begin(), [this](auto value) { return Limited(gain * PcmToFloat(value)); });
    clip.Write(StartOf(rtp), samples);
}

}  // namespace Vorn::Voip
