#pragma once

#include "vorn/engine/audio/audio_source.h"
#include "vorn/engine/core/scene/world.h"

namespace Vorn::Engine {

class AudioStream;
class Mixer;

/// Mixes the world's sources into its `IAudioOutput`. With none, or one whose device is missing or has gone, the
/// sources play on unheard by the world's clock.
class Audio final : public Service {
public:
    /// Holds every source where it is, except those that ignore it.
    bool listenerPaused = false;

    Audio();
    ~Audio() override;

    static Audio& Current() { return World::Current().Use<Audio>(); }

private:
    friend class AudioListener;
    friend class AudioSource;

    void OnPoll() override;
    void OnPresent() override;

    void OpenOutputOnce();
    std::vector<Voice> Voices() const;

    std::vector<AudioSource*> sources;
    std::vector<AudioListener*> listeners;
    std::chrono::nanoseconds lastReading;
    bool outputTried = false;
    std::unique_ptr<Mixer> mixer;
    std::unique_ptr<AudioStream> stream;  ///< After the mixer, which it pulls until it is closed.
};

}  // namespace Vorn::Engine
