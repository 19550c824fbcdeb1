#pragma once

#include <algorithm>
#include <optional>

#include "vorn/engine/audio/microphone.h"

namespace Vorn::Voip {

/// Reads a microphone block by block.
class MicrophoneListener {
public:
    /// Does nothing when already recording. An empty name is the default device.
    void Start(std::string deviceName, int micBuffLengthSeconds, int frequency, int outBuffLengthSamples);

    /// Closes the device until `Resume` or `Start`.
    void Suspend();
    /// Opens the device again, if the listener has been started.
    void Resume();
    void Restart();

    /// Closes the device until `Start`.
    void End();

    bool IsSuspended() const { return suspended; }
    bool IsRecording() const { return microphone.has_value(); }

    /// Whether more than a block is waiting.
    bool HasSamples();

    /// How much had been captured and not yet read, when `HasSamples` last looked.
    double WaitingSeconds() const { return static_cast<double>(absMicPos - absReadPos) / std::max(frequency, 1); }

    /// Moves the next block into `Samples`, and tells whether there was one.
    bool Advance();
    std::span<const float> Samples() const { return samples; }

private:
    void UpdateMicrophonePosition();

    std::string deviceName;
    int micBuffLengthSeconds = 0;
    int frequency = 0;
    std::vector<float> samples;
    bool started = false;
    bool suspended = false;

    std::optional<Microphone> microphone;
    // In samples since the recording began.
    std::int64_t absReadPos = 0;
    std::int64_t absMicPos = 0;
};

}  // namespace Vorn::Voip
