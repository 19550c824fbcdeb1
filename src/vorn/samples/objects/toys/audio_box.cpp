/*
 * Asks the audio source itself whether it is playing, so a clip that ran out starts again at the
 * next use.
 */
#include "vorn/samples/objects/toys/audio_box.h"

#include "vorn/engine/audio/audio_source.h"
#include "vorn/engine/core/scene/scene_object.h"

namespace Vorn::Samples {

void AudioBox::Use(XR::Hand& /*hand*/) {
    auto& audioSource = Object().Require<AudioSource>();
    if (audioSource.IsPlaying()) {
        audioSource.Stop();
    } else {
        audioSource.Play();
    }
}

}  // namespace Vorn::Samples
