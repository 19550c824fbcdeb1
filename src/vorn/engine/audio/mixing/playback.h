#pragma once

#include <atomic>
#include <chrono>
#include <memory>

#include "vorn/engine/audio/audio_clip.h"

namespace Vorn::Engine {

/// One run through a clip. One thread at a time advances it; any may watch.
class Playback {
public:
    Playback(std::shared_ptr<const AudioClip> clip, bool loop) : clip(std::move(clip)), loop(loop) {}

    int SampleRate() const { return clip->SampleRate(); }
    bool HasEnded() const { return !loop && cursor >= clip->Length(); }

    /// The first sample of the clip that has not been taken yet; 0 after the end.
    int Position() const;

    /// Takes the next samples, with silence after the end.
    void Take(std::span<float> out);
    void Skip(std::chrono::nanoseconds time);

private:
    std::shared_ptr<const AudioClip> clip;
    bool loop;
    std::atomic<std::int64_t> cursor = 0;
    double fraction = 0;  ///< Of a sample, left over from skipping.
};

}  // namespace Vorn::Engine
