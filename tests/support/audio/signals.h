#pragma once

#include <functional>
#include <span>
#include <vector>

namespace Vorn::Testing {

/// A sample value for each time in seconds.
using Signal = std::function<float(double)>;

Signal Tone(double hertz, float amplitude = 0.5F);

/// `count` samples of `signal`, from the sample numbered `first` on.
std::vector<float> Sampled(const Signal& signal, int sampleRate, long count, long first = 0);

/// The root of the mean square; 0 for no samples.
float Loudness(std::span<const float> samples);

/// The amplitude with which a tone is present. It is averaged over 20 ms pieces, so that gaps and jumps in phase cost
/// little, and tells apart tones that are a multiple of 50 Hz from each other.
float ToneLevel(std::span<const float> samples, double hertz, int sampleRate);

/// What an `IAudioOutput` has played.
struct Stereo {
    void Append(std::span<const float> interleaved);

    /// The `ToneLevel` in the louder ear.
    float Level(double hertz) const;

    std::vector<float> left;
    std::vector<float> right;
};

}  // namespace Vorn::Testing
