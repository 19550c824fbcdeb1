#pragma once

#include <optional>

#include "vorn/engine/audio/audio_clip.h"
#include "vorn/voip/audio/g722.h"
#include "vorn/voip/audio/pcm.h"

namespace Vorn::Voip {

/// One received packet of G.722.
struct AudioRtp {
    std::string remoteEndPoint;
    std::uint32_t ssrc = 0;
    std::uint32_t seqnum = 0;
    std::uint32_t timestamp = 0;  ///< In samples, not in units of the RTP clock.
    int payloadID = 0;
    bool marker = false;
    Bytes payload;

    std::string ToString() const;
};

/// The jitter buffer. It writes each packet into a looping clip, at the place ahead of the play position that its
/// timestamp gives it, and clears what has been played: a packet that is lost or late leaves silence.
class RtpBufferer {
public:
    /// After this many packets in a row outside the sync window, the timeline starts afresh.
    static constexpr int RESYNC_AFTER_RTP_MISS_NUM = 50;

    float gain = 1;

    /// A timeline starts `latencySamples` ahead of the play position, and the sync window reaches `syncSamples` ahead.
    RtpBufferer(int latencySamples, int syncSamples) : latencySamples(latencySamples), syncSamples(syncSamples) {}

    /// It waits for the next `Flush`.
    void AddRtp(AudioRtp rtp) { rtps.push_back(std::move(rtp)); }

    /// Measures and clears what has been played since the last call.
    AudioStats Advance(int playPosition, AudioClip& clip);

    /// Writes the packets that are waiting. It must follow an `Advance`.
    void Flush(AudioClip& clip);

    /// `Advance`, then `Flush`.
    AudioStats Commit(int playPosition, AudioClip& clip);

private:
    std::int64_t StartOf(const AudioRtp& rtp) const { return bufferOffset + rtp.timestamp; }
    bool LiesWithin(const AudioRtp& rtp, int samplesAhead) const;
    void CountMisses();
    void Resynchronise();
    void Write(const AudioRtp& rtp, AudioClip& clip);

    G722AudioDecoder decoder;
    int latencySamples;
    int syncSamples;
    std::optional<std::int64_t> absTimeSamples;  ///< The play position, counted on over the laps of the clip.
    std::int64_t bufferOffset = 0;               ///< From a timestamp to such a position.
    int missedRtps = RESYNC_AFTER_RTP_MISS_NUM;  ///< So that the first packets start the timeline.
    std::vector<AudioRtp> rtps;
};

}  // namespace Vorn::Voip
