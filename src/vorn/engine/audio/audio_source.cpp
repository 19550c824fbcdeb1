/*
 * Starts and stops playbacks, and works out the gain and direction with which a listener hears
 * them. Sources and listeners enter themselves with the audio service while they are enabled, and
 * it asks the playing ones for their voices.
 */
#include "vorn/engine/audio/audio_source.h"

#include "vorn/engine/audio/audio.h"
#include "vorn/engine/audio/mixing/mixer.h"

namespace Vorn::Engine {

void AudioSource::Play() {
    if (clip && IsEnabled() && Object().IsActiveInHierarchy()) playback = std::make_shared<Playback>(clip, loop);
}

bool AudioSource::IsPlaying() const {
    return playback && !playback->HasEnded();
}

int AudioSource::PlayPosition() const {
    return playback ? playback->Position() : 0;
}

void AudioSource::OnEnable() {
    Audio::Current().sources.push_back(this);
}

void AudioSource::OnDisable() {
    Stop();
    std::erase(Audio::Current().sources, this);
}

Voice AudioSource::HeardFrom(const Transform* listener) const {
    Voice voice{.playback = playback, .gain = Lerp(0.0F, 1.0F, volume)};
    // A blend that is not a number ends here too. Without a direction, the mixer does not
    // spatialize the voice.
    if (!(spatialBlend > 0)) return voice;

    Vector3 offset = GetTransform().Position();
    if (listener) offset = listener->DirectionToLocal(offset - listener->Position());
    if (!IsFinite(offset)) return {.playback = playback, .gain = 0};

    const float distance = glm::length(offset);
    // With a minimum of 1 and a distance of 4, the factor is 0.25 at full blend and 0.625 at a
    // blend of 0.5.
    if (distance > minDistance && minDistance > 0) voice.gain *= Lerp(1.0F, minDistance / distance, spatialBlend);
    voice.direction = Lerp(Axis::Forward, Normalized(offset), spatialBlend);
    return voice;
}

void AudioListener::OnEnable() {
    Audio::Current().listeners.push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(Audio::Current().listeners, this);
}

}  // namespace Vorn::Engine
