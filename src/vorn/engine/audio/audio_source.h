#pragma once

#include <memory>

#include "vorn/engine/audio/audio_clip.h"
#include "vorn/engine/core/scene/component.h"

namespace Vorn::Engine {

class Playback;
struct Voice;

/// Plays a clip from where its object is. Disabling it stops it.
class AudioSource final : public Component {
public:
    // These two count from the next `Play`, the others from the end of the frame.
    std::shared_ptr<AudioClip> clip;
    bool loop = false;

    float volume = 1;        ///< From 0 to 1.
    float spatialBlend = 0;  ///< From 0, heard alike everywhere, to 1, heard from its direction and distance.
    float minDistance = 1;   ///< Beyond this many metres, a spatial sound is half as strong at twice the distance.
    bool ignoreListenerPause = false;

    /// Starts from the beginning; one that is still being built, when it wakes. Without a clip, disabled or on an
    /// inactive object it does nothing.
    void Play();
    void Stop() { playback.reset(); }
    bool IsPlaying() const;

    /// In samples from the start of the clip. What is written to the clip from here on will be heard; what lies before
    /// has been taken. It advances on another thread.
    int PlayPosition() const;

private:
    friend class Audio;

    void OnEnable() override;
    void OnDisable() override;

    /// Without a listener it is heard from the origin.
    Voice HeardFrom(const Transform* listener) const;

    std::shared_ptr<Playback> playback;
};

/// The ears of the world. Of several, the one that was enabled last hears.
class AudioListener final : public Component {
private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Vorn::Engine
