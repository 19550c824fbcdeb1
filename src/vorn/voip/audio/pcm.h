#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

namespace Vorn::Voip {

/// Keeps a sample just short of full scale.
constexpr float Limited(float sample) {
    return std::clamp(sample, -0.999F, 0.999F);
}

constexpr std::int16_t FloatToPcm(float sample) {
    return static_cast<std::int16_t>(Limited(sample) * 32767);
}

constexpr float PcmToFloat(std::int16_t sample) {
    return static_cast<float>(sample) / 32767;
}

/// How loud a stretch of sound is.
struct AudioStats {
    float volume = 0;  ///< The sum of the samples' absolute values.
    int samples = 0;

    static AudioStats Of(std::span<const float> sound) {
        AudioStats stats{.samples = static_cast<int>(sound.size())};
        for (const float sample : sound) stats.volume += std::abs(sample);
        return stats;
    }

    bool operator==(const AudioStats&) const = default;
};

}  // namespace Vorn::Voip
