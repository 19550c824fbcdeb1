#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Engine {

/// Mono sound of a fixed length, with samples from -1 to 1. Safe from any thread, also while it plays or records.
class AudioClip {
public:
    /// Both throw unless the length and the rate are positive. The first makes a silent clip.
    AudioClip(std::string name, int length, int sampleRate);
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);

    const std::string& Name() const { return name; }
    /// In samples.
    int Length() const { return static_cast<int>(samples.size()); }
    int SampleRate() const { return sampleRate; }

    /// The clip is a ring: any position is taken modulo the length, and both run on around the end.
    void Read(std::int64_t position, std::span<float> out) const;
    void Write(std::int64_t position, std::span<const float> values);

private:
    std::size_t Wrapped(std::int64_t position) const;

    std::string name;
    int sampleRate;
    mutable std::mutex mutex;
    std::vector<float> samples;
};

}  // namespace Vorn::Engine
