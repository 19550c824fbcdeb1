#include "vorn/voip/voip_microphone_input.h"

#include "vorn/engine/core/core.h"

namespace Vorn::Voip {
namespace {

constexpr int ClipSeconds = 10;
constexpr double BlockSeconds = double{VoipMicrophoneInput::SAMPLE_BUFFER_LENGTH} / VoipMicrophoneInput::SAMPLE_RATE;

/// In seconds. After a longer gap every packet is late, and the listeners find the new timing by themselves.
constexpr double LongestBridgedGap = 1;

}  // namespace

std::future<void> VoipMicrophoneInput::StartAudio() {
    return mainThreadTasks.Request(
        [this] { microphoneListener.Start({}, ClipSeconds, SAMPLE_RATE, SAMPLE_BUFFER_LENGTH); });
}

std::future<void> VoipMicrophoneInput::PauseAudio() {
    return mainThreadTasks.Request([this] { isPaused = true; });
}

std::future<void> VoipMicrophoneInput::ResumeAudio() {
    return mainThreadTasks.Request([this] { isPaused = false; });
}

std::future<void> VoipMicrophoneInput::CloseAudio() {
    return mainThreadTasks.Request([this] { microphoneListener.End(); });
}

void VoipMicrophoneInput::OnCreate() {
    if (!Microphone::IsPermitted()) Microphone::RequestPermission();
}

void VoipMicrophoneInput::OnFrame() {
    microphoneAuthorized = microphoneAuthorized || Microphone::IsPermitted();
    if (!microphoneAuthorized) return;

    mainThreadTasks.RunAll();
    if (gapStart && microphoneListener.HasSamples()) BridgeRestart();
    while (microphoneListener.Advance()) {
        const auto samples = microphoneListener.Samples();
        if (Stats::Of(samples).volume / SAMPLE_BUFFER_LENGTH > LOW_VOL_THRESHOLD) lastGoodAudioSeconds = Time::Real();
        SendBlock(samples);
    }
    if (!microphoneListener.IsSuspended()) RestartIfSilent();
}

void VoipMicrophoneInput::OnDestroy() {
    mainThreadTasks.Close();
    microphoneListener.End();
}

void VoipMicrophoneInput::SendBlock(std::span<const float> samples) {
    // Silence rather than nothing, so that the timestamps keep pace with the listeners' clocks.
    const float factor = isPaused ? 0 : gain;
    std::ranges::transform(samples, pcm.begin(), [factor](float sample) { return FloatToPcm(sample * factor); });
    audioEncoder.Encode(encoded, pcm);
    OnAudioSourceEncodedSample.Raise(RTP_TIMESTAMP_PER_BUFFER, encoded);
}

void VoipMicrophoneInput::RestartIfSilent() {
    if (Time::Real() <= lastGoodAudioSeconds + LOW_VOL_TIMEOUT) return;
    Log::Info("Timed out while waiting for good mic samples, restarting device");
    gapStart = ReadingTime();
    microphoneListener.Restart();
    lastGoodAudioSeconds = Time::Real();
}

/// Sends silence for the sound that a restart has lost. Without it the timestamps would fall further behind at each
/// restart, until the packets of a microphone that is silent between words came too late to be played.
void VoipMicrophoneInput::BridgeRestart() {
    const double gap = ReadingTime() - *std::exchange(gapStart, std::nullopt);
    if (gap > LongestBridgedGap) return;
    for (unsentSeconds += gap; unsentSeconds >= BlockSeconds; unsentSeconds -= BlockSeconds) {
        SendBlock(std::array<float, SAMPLE_BUFFER_LENGTH>{});
    }
}

double VoipMicrophoneInput::ReadingTime() const {
    return Time::Real() - microphoneListener.WaitingSeconds();
}

}  // namespace Vorn::Voip
