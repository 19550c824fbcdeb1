#pragma once

#include "vorn/engine/audio/audio_source.h"
#include "vorn/engine/core/scene/concurrent_event.h"
#include "vorn/engine/core/system/action_queue.h"
#include "vorn/engine/webrtc/formats/rtp.h"
#include "vorn/networking/structures/lock_free_queue.h"
#include "vorn/voip/audio/audio_format_manager.h"
#include "vorn/voip/audio/rtp_bufferer.h"

namespace Vorn::Voip {

/// Plays one remote peer's voice from its own object, a fifth of a second after it arrives.
class VoipAudioSourceOutput final : public Component {
public:
    using Stats = AudioStats;
    using RtpReceiver = std::function<void(std::string_view remoteEndPoint, const RtpPacket& packet)>;

    static constexpr int SampleRate = 16'000;
    static constexpr int BufferSamples = 32'000;
    static constexpr int LatencySamples = 3'200;
    static constexpr int SyncSamples = 16'000;

    float gain = 1;  ///< Has no effect: the volume is that of `PlaybackSource`.

    /// Not raised by this sink, to which any bytes are audio.
    ConcurrentEvent<std::string_view> OnAudioSinkError;

    /// For setting the volume, and for making the voice a 3D sound, which at first it is not.
    AudioSource& PlaybackSource() const { return *playbackSource; }

    /// What was played during the last frame, before the source's volume and distance.
    Stats LastFrameStats() const { return lastFrameStats; }

    /// From any thread.
    void GotAudioRtp(std::string_view remoteEndPoint, const RtpPacket& packet) const;

    /// `GotAudioRtp` for a thread that cannot know whether this still exists: afterwards it drops what it is given.
    RtpReceiver Receiver() const;

    const std::vector<RtpAudioFormat>& GetAudioSinkFormats() const { return audioFormatManager.Formats(); }
    void RestrictFormats(const AudioFormatManager::Filter& filter) { audioFormatManager.Restrict(filter); }
    /// The decoding is G.722 whatever is selected.
    void SetAudioSinkFormat(const RtpAudioFormat& format) { audioFormatManager.selected = format; }

    // From any thread. This sink always plays, so they are only acknowledged: in a later frame, or when it is
    // destroyed.
    std::future<void> StartAudioSink() { return Acknowledge(); }
    std::future<void> PauseAudioSink() { return Acknowledge(); }
    std::future<void> ResumeAudioSink() { return Acknowledge(); }
    std::future<void> CloseAudioSink() { return Acknowledge(); }

private:
    using RtpQueue = Networking::LockFreeQueue<AudioRtp>;

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override { mainThreadTasks.Close(); }

    std::future<void> Acknowledge();

    Ref<AudioSource> playbackSource;
    Stats lastFrameStats;
    AudioFormatManager audioFormatManager;
    const std::shared_ptr<RtpQueue> rtps = std::make_shared<RtpQueue>();
    ActionQueue<> mainThreadTasks;
    RtpBufferer rtpBufferer{LatencySamples, SyncSamples};
};

}  // namespace Vorn::Voip
