/*
 * Moves one cursor through a clip, by samples taken or by time skipped. The cursor is not wrapped:
 * a looping playback counts on past the clip's length, and `Position` reduces it.
 */
#include "vorn/engine/audio/mixing/playback.h"

#include <algorithm>
#include <cmath>

namespace Vorn::Engine {

int Playback::Position() const {
    const std::int64_t taken = cursor;
    return loop || taken < clip->Length() ? static_cast<int>(taken % clip->Length()) : 0;
}

void Playback::Take(std::span<float> out) {
    clip->Read(cursor, out);
    if (!loop) {
        const auto left = std::clamp<std::int64_t>(clip->Length() - cursor, 0, std::ssize(out));
        std::fill(out.begin() + left, out.end(), 0.0F);
    }
    cursor += std::ssize(out);
}

void Playback::Skip(std::chrono::nanoseconds time) {
    double whole = 0;
    // At 48000 Hz a skip of 10 µs is 0.48 samples, so the cursor first moves at the third, when
    // the sum reaches 1.44 and 0.44 stays.
    fraction = std::modf(fraction + static_cast<double>(time.count()) * SampleRate() / 1e9, &whole);
    cursor += static_cast<std::int64_t>(whole);
}

}  // namespace Vorn::Engine
