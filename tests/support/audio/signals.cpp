/*
 * Makes test sounds and measures what comes back. A `Signal` is a function of time that `Sampled`
 * turns into samples, and `Stereo` splits interleaved output into two ears, whose tones
 * `ToneLevel` then measures by correlation.
 */
#include "support/audio/signals.h"

#include <algorithm>
#include <complex>
#include <numbers>
#include <numeric>

#include "vorn/engine/audio/devices/audio_device.h"

namespace Vorn::Testing {
namespace {

constexpr double Turn = 2 * std::numbers::pi;

}  // namespace

Signal Tone(double hertz, float amplitude) {
    return [=](double seconds) { return amplitude * static_cast<float>(std::sin(Turn * hertz * seconds)); };
}

std::vector<float> Sampled(const Signal& signal, int sampleRate, long count, long first) {
    std::vector<float> samples;
    // Time comes from the absolute index, so consecutive blocks join without a jump when `first`
    // continues the previous block.
    for (long i = first; i < first + count; ++i) samples.push_back(signal(static_cast<double>(i) / sampleRate));
    return samples;
}

float Loudness(std::span<const float> samples) {
    if (samples.empty()) return 0;
    const double energy = std::inner_product(samples.begin(), samples.end(), samples.begin(), 0.0);
    return static_cast<float>(std::sqrt(energy / static_cast<double>(samples.size())));
}

float ToneLevel(std::span<const float> samples, double hertz, int sampleRate) {
    // At 48000 Hz a piece is 960 samples. A remainder shorter than a piece is ignored, and input
    // without one whole piece gives 0.
    const auto length = static_cast<std::size_t>(sampleRate / 50);
    const std::size_t pieces = samples.size() / length;
    double total = 0;
    for (std::size_t piece = 0; piece < pieces; ++piece) {
        std::complex<double> sum;
        for (std::size_t i = 0; i < length; ++i) {
            sum += double{samples[piece * length + i]} *
                   std::polar(1.0, Turn * hertz * static_cast<double>(i) / sampleRate);
        }
        // A sine of amplitude 0.5 sums to a magnitude of about 240 over 960 samples, and 2 * 240 /
        // 960 gives back 0.5. Taking the magnitude per piece makes the phase irrelevant.
        total += 2 * std::abs(sum) / static_cast<double>(length * pieces);
    }
    return static_cast<float>(total);
}

void Stereo::Append(std::span<const float> interleaved) {
    for (std::size_t i = 0; i + 1 < interleaved.size(); i += 2) {
        left.push_back(interleaved[i]);
        right.push_back(interleaved[i + 1]);
    }
}

float Stereo::Level(double hertz) const {
    return std::max(ToneLevel(left, hertz, IAudioOutput::SampleRate),
                    ToneLevel(right, hertz, IAudioOutput::SampleRate));
}

}  // namespace Vorn::Testing
