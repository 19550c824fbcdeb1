#pragma once

#include "vorn/engine/core/scene/component.h"
#include "vorn/engine/core/scene/concurrent_event.h"
#include "vorn/engine/core/system/action_queue.h"
#include "vorn/voip/audio/audio_format_manager.h"
#include "vorn/voip/audio/g722.h"
#include "vorn/voip/audio/microphone_listener.h"
#include "vorn/voip/audio/pcm.h"

namespace Vorn::Voip {

/// Captures the microphone and encodes it, once for all voice connections. It does nothing until the user allows
/// recording, and restarts a device that has been silent for a while.
class VoipMicrophoneInput final : public Component {
public:
    using Stats = AudioStats;

    static constexpr int SAMPLE_RATE = 16'000;
    static constexpr int SAMPLE_BUFFER_LENGTH = 512;
    static constexpr std::uint32_t RTP_TIMESTAMP_PER_BUFFER = 256;
    static constexpr float LOW_VOL_THRESHOLD = 0.0001F;  ///< A block no louder than this on average is silent.
    static constexpr float LOW_VOL_TIMEOUT = 10;         ///< In seconds.

    float gain = 1;

    /// Raised on the main thread for each block, with its RTP duration and its G.722, which the next one overwrites.
    ConcurrentEvent<std::uint32_t, ByteView> OnAudioSourceEncodedSample;
    /// Passes on what `ExternalAudioSourceRawSample` is given.
    ConcurrentEvent<int, std::uint32_t, std::span<const std::int16_t>> OnAudioSourceRawSample;
    /// Not raised by this source, which mends a failing device by itself.
    ConcurrentEvent<std::string_view> OnAudioSourceError;

    // From any thread. Each is carried out in a later frame, and its future is ready then or when this is destroyed.
    std::future<void> StartAudio();
    /// While paused, silence is sent in place of what is captured.
    std::future<void> PauseAudio();
    std::future<void> ResumeAudio();
    std::future<void> CloseAudio();

    bool IsAudioSourcePaused() const { return isPaused; }

    /// Every block is encoded, whoever listens.
    static bool HasEncodedAudioSubscribers() { return true; }

    const std::vector<RtpAudioFormat>& GetAudioSourceFormats() const { return audioFormatManager.Formats(); }
    void RestrictFormats(const AudioFormatManager::Filter& filter) { audioFormatManager.Restrict(filter); }
    /// The encoding is G.722 whatever is selected.
    void SetAudioSourceFormat(const RtpAudioFormat& format) { audioFormatManager.selected = format; }

    void ExternalAudioSourceRawSample(int samplingRate, std::uint32_t durationMilliseconds,
                                      std::span<const std::int16_t> samples) const {
        OnAudioSourceRawSample.Raise(samplingRate, durationMilliseconds, samples);
    }

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

    void SendBlock(std::span<const float> samples);
    void RestartIfSilent();
    void BridgeRestart();

    /// The real time at which the first sample that is still unread was captured.
    double ReadingTime() const;

    MicrophoneListener microphoneListener;
    G722AudioEncoder audioEncoder;
    AudioFormatManager audioFormatManager;
    ActionQueue<> mainThreadTasks;
    std::array<std::int16_t, SAMPLE_BUFFER_LENGTH> pcm{};
    std::array<std::uint8_t, G722AudioEncoder::GetEncodedByteLength(SAMPLE_BUFFER_LENGTH)> encoded{};
    std::atomic<bool> isPaused = false;
    bool microphoneAuthorized = false;
    double lastGoodAudioSeconds = -1;
    std::optional<double> gapStart;  ///< From a restart until the device delivers again.
    double unsentSeconds = 0;        ///< What restarts have lost that is less than a block.
};

}  // namespace Vorn::Voip
