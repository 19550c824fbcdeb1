/*
 * Collects how each playing source sounds to the listener and hands that to the mixer, from which
 * the output stream pulls. While there is no live stream, the poll moves the playbacks on by the
 * clock instead.
 */
#include "vorn/engine/audio/audio.h"

#include "vorn/engine/audio/devices/audio_device.h"
#include "vorn/engine/audio/mixing/mixer.h"

namespace Vorn::Engine {

Audio::Audio() : lastReading(World::Current().GetFrameClock().lastReading) {}

Audio::~Audio() = default;

void Audio::OnPoll() {
    OpenOutputOnce();
    if (stream && !stream->IsAlive()) stream.reset();

    // Not the frame's length, which is capped: sound takes its time through a stall too.
    const auto reading = World::Current().GetFrameClock().lastReading;
    // Taken before the return, so that the reading stays current while a stream plays. Otherwise
    // its loss would skip the sources by all the time that they had already played.
    const auto elapsed = reading - std::exchange(lastReading, reading);
    if (stream) return;
    for (const Voice& voice : Voices()) {
        if (!voice.paused) voice.playback->Skip(elapsed);
    }
}

void Audio::OnPresent() {
    if (stream) mixer->SetVoices(Voices());
}

void Audio::OpenOutputOnce() {
    if (outputTried) return;
    auto* output = World::Current().FindService<IAudioOutput>();
    if (!output) return;
    // Only a world without the service tries again at the next poll. A failed opening is not
    // repeated.
    outputTried = true;
    mixer = std::make_unique<Mixer>();
    stream = output->OpenOutput(std::bind_front(&Mixer::Render, mixer.get()));
}

std::vector<Voice> Audio::Voices() const {
    const Transform* listener = listeners.empty() ? nullptr : &listeners.back()->GetTransform();
    std::vector<Voice> voices;
    for (const AudioSource* source : sources) {
        if (!source->IsPlaying()) continue;
        voices.push_back(source->HeardFrom(listener));
        voices.back().paused = listenerPaused && !source->ignoreListenerPause;
    }
    return voices;
}

}  // namespace Vorn::Engine
