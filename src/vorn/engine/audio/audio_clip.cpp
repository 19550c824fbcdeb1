/*
 * Reads and writes a ring of samples under one lock, in runs that stop at the clip's end and go on
 * from its start.
 */
#include "vorn/engine/audio/audio_clip.h"

#include <algorithm>
#include <stdexcept>

namespace Vorn::Engine {

// A negative length becomes 0, which the other constructor refuses. Cast as it is, it would ask
// for a huge vector.
AudioClip::AudioClip(std::string name, int length, int sampleRate)
    : AudioClip(std::move(name), std::vector<float>(static_cast<std::size_t>(std::max(length, 0))), sampleRate) {}

AudioClip::AudioClip(std::string name, std::vector<float> values, int sampleRate)
    : name(std::move(name)), sampleRate(sampleRate), samples(std::move(values)) {
    if (samples.empty() || sampleRate <= 0) throw std::invalid_argument("A clip needs a length and a sample rate.");
}

void AudioClip::Read(std::int64_t position, std::span<float> out) const {
    const std::scoped_lock lock(mutex);
    // In a clip of 100 samples, 30 from position 90 are 10 at index 90 and then 20 at index 0.
    for (std::size_t at = Wrapped(position); !out.empty(); at = 0) {
        const std::size_t count = std::min(out.size(), samples.size() - at);
        std::copy_n(&samples[at], count, out.begin());
        out = out.subspan(count);
    }
}

void AudioClip::Write(std::int64_t position, std::span<const float> values) {
    const std::scoped_lock lock(mutex);
    for (std::size_t at = Wrapped(position); !values.empty(); at = 0) {
        const std::size_t count = std::min(values.size(), samples.size() - at);
        std::copy_n(values.begin(), count, &samples[at]);
        values = values.subspan(count);
    }
}

std::size_t AudioClip::Wrapped(std::int64_t position) const {
    // The remainder of a negative position is not positive in C++. At length 100, -130 gives -30,
    // then 70.
    return static_cast<std::size_t>((position % Length() + Length()) % Length());
}

}  // namespace Vorn::Engine
