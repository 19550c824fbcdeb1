#pragma once

#include <atomic>
#include <memory>

#include "vorn/engine/audio/audio_clip.h"
#include "vorn/engine/audio/devices/audio_device.h"

namespace Vorn::Engine {

/// Records round and round into a clip for as long as it exists. Any number may record at once, each by itself.
class Microphone {
public:
    /// Whether the user allows recording. A world without an `IAudioCapture` has nothing to refuse.
    static bool IsPermitted();
    static void RequestPermission();

    /// An empty name is the default device. Without that device the position stays at 0.
    Microphone(const std::string& device, int lengthSeconds, int sampleRate);

    /// False when the device could not be opened or has gone away.
    bool IsRecording() const { return stream && stream->IsAlive(); }

    const AudioClip& Clip() const { return clip; }

    /// Where in the clip the next sample will go. It advances on another thread.
    int Position() const { return position; }

private:
    void Append(std::span<const float> samples);

    AudioClip clip;
    std::atomic<int> position = 0;
    std::unique_ptr<AudioStream> stream;  ///< Last, so that it is closed first.
};

}  // namespace Vorn::Engine
