#pragma once

#include "vorn/engine/audio/audio_clip.h"

namespace Vorn::Voip {

/// How far a cursor that goes round `clip` has come, when it was at `counted` and is now at `position`. The first is
/// counted on over the laps and the second is not, so a whole lap cannot be told from none.
inline int SamplesSince(std::int64_t counted, int position, const AudioClip& clip) {
    return static_cast<int>((position - counted % clip.Length() + clip.Length()) % clip.Length());
}

}  // namespace Vorn::Voip
