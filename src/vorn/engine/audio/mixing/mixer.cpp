/*
 * Mixes voices to stereo on an OpenAL loopback device, which returns the samples to the caller
 * instead of playing them. The latest list of voices waits under a lock until the next render
 * takes it and matches it to channels by playback. Rendering then alternates between feeding the
 * channels and mixing one slice. The channels have no lock of their own, so rendering must have
 * ended before the mixer is destroyed.
 */
#include "vorn/engine/audio/mixing/mixer.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>
#include <utility>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "vorn/engine/audio/devices/audio_device.h"
#include "vorn/engine/core/data/c_handle.h"

namespace Vorn::Engine {
namespace {

constexpr int SlicesPerSecond = 100;
// Counts both channels: 48,000 / 100 * 2 = 960 floats, or 10 ms.
constexpr std::size_t SliceSamples = IAudioOutput::SampleRate / SlicesPerSecond * IAudioOutput::Channels;
constexpr int MaxVoices = 1024;

// The resampler reads past the slice that it renders: with only two queued, it reads what is not there.
constexpr int QueuedSlices = 3;

using Device = CHandle<ALCdevice, alcCloseDevice>;
using Context = CHandle<ALCcontext, alcDestroyContext>;

Context CreateContext(ALCdevice* device) {
    // clang-format off
    const std::array<ALCint, 11> attributes{
        ALC_FREQUENCY, IAudioOutput::SampleRate,
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
        ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
        ALC_HRTF_SOFT, ALC_TRUE,
        ALC_MONO_SOURCES, MaxVoices,
        0};
    // clang-format on
    Context context(device ? alcCreateContext(device, attributes.data()) : nullptr);
    // A missing device also ends here, as it leaves the context null.
    if (!context) throw std::runtime_error("The sound mixer could not be started.");
    return context;
}

/// Makes a context this thread's for a scope.
class ContextScope {
public:
    // Current for this thread only, so that mixers which render on other threads keep their own.
    explicit ContextScope(const Context& context) { alcSetThreadContext(context.get()); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;
    ~ContextScope() { alcSetThreadContext(nullptr); }
};

/// Streams one voice through an OpenAL source, slice by slice, so that its clip can change while it plays.
class Channel {
public:
    // The slice lasts a hundredth of a second at the clip's own rate, rounded up: 441 samples at
    // 44,100, and 221 at 22,050. Rounded down, it would be shorter than the slice that is rendered
    // from it.
    explicit Channel(std::shared_ptr<Playback> played)
        : playback(std::move(played)),
          slice(static_cast<std::size_t>(playback->SampleRate() - 1) / SlicesPerSecond + 1) {
        alGenSources(1, &source);
        alGenBuffers(QueuedSlices, buffers.data());
        // The voice already brings its direction from the listener and a gain that allows for
        // distance, so OpenAL must apply neither again.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0);
    }
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    ~Channel() {
        // The source goes first, since OpenAL does not delete buffers that are still queued on
        // one.
        alDeleteSources(1, &source);
        alDeleteBuffers(QueuedSlices, buffers.data());
    }

    /// Its clip has been taken to the end, but not all of it has been heard.
    bool IsRingingOut() const { return playback->HasEnded() && Query(AL_SOURCE_STATE) == AL_PLAYING; }

    void Adjust(const Voice& voice) {
        const Vector3 direction = voice.direction.value_or(Axis::Forward);
        // OpenAL's listener looks along its negative z axis by default, hence the changed sign.
        alSource3f(source, AL_POSITION, direction.x, direction.y, -direction.z);
        alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, voice.direction ? AL_TRUE : AL_FALSE);
        alSourcef(source, AL_GAIN, voice.gain);
        paused = voice.paused;
        if (paused) alSourcePause(source);
    }

    void Feed() {
        if (paused) return;
        std::array<ALuint, QueuedSlices> spent{};
        alSourceUnqueueBuffers(source, Query(AL_BUFFERS_PROCESSED), spent.data());
        for (int queued = Query(AL_BUFFERS_QUEUED); queued < QueuedSlices && !playback->HasEnded(); ++queued)
            QueueSlice();
        // Starts a new source, resumes a paused one, and restarts one that ran dry.
        if (Query(AL_SOURCE_STATE) != AL_PLAYING) alSourcePlay(source);
    }

private:
    ALint Query(ALenum what) const {
        ALint value = 0;
        alGetSourcei(source, what, &value);
        return value;
    }

    void QueueSlice() {
        playback->Take(slice);
        // Buffers are spent in the order in which they were queued, so the next in turn is always
        // a free one. With three of them, the fourth slice goes into the first again.
        const ALuint buffer = buffers[slicesQueued++ % QueuedSlices];
        const auto size = static_cast<ALsizei>(std::span(slice).size_bytes());
        alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, slice.data(), size, playback->SampleRate());
        alSourceQueueBuffers(source, 1, &buffer);
    }

    std::shared_ptr<Playback> playback;
    std::vector<float> slice;
    ALuint source = 0;
    std::array<ALuint, QueuedSlices> buffers{};
    std::uint64_t slicesQueued = 0;
    bool paused = false;
};

}  // namespace

struct Mixer::State {
    void Assign(const std::vector<Voice>& voices) {
        // A playback that was stopped is cut off at once. One that reached its end also drops out
        // of the list, but up to three of its slices may still be queued, so its channel stays
        // until they have been heard.
        std::erase_if(channels, [&](const auto& entry) {
            return std::ranges::count(voices, entry.first, &Voice::playback) == 0 && !entry.second.IsRingingOut();
        });
        // A playback that is already known keeps its channel and queue, and only its gain,
        // direction and pause change.
        for (const Voice& voice : voices)
            channels.try_emplace(voice.playback, voice.playback).first->second.Adjust(voice);
    }

    Device device{alcLoopbackOpenDeviceSOFT(nullptr)};
    Context context = CreateContext(device.get());
    std::map<std::shared_ptr<Playback>, Channel> channels;
};

Mixer::Mixer() : state(std::make_unique<State>()) {}

Mixer::~Mixer() {
    const ContextScope scope(state->context);
    // Deleting sources and buffers needs a current context. The scope then lets go of it before
    // the state destroys it.
    state->channels.clear();
}

void Mixer::SetVoices(std::vector<Voice> value) {
    const std::scoped_lock lock(mutex);
    // Replaces a list that has not been taken yet, so a render sees only the latest.
    newVoices = std::move(value);
}

std::optional<std::vector<Voice>> Mixer::TakeNewVoices() {
    const std::scoped_lock lock(mutex);
    // Null means that nothing has changed, unlike an empty list, which ends the voices.
    return std::exchange(newVoices, std::nullopt);
}

void Mixer::Render(std::span<float> out) {
    const ContextScope scope(state->context);
    if (const auto voices = TakeNewVoices()) state->Assign(*voices);

    while (!out.empty()) {
        for (auto& [playback, channel] : state->channels) channel.Feed();
        // An output buffer of 1,920 floats takes two rounds of 960, each 480 frames for OpenAL.
        // Feeding in between keeps the queues filled however long the buffer is.
        const std::size_t count = std::min(out.size(), SliceSamples);
        alcRenderSamplesSOFT(state->device.get(), out.data(), static_cast<ALCsizei>(count / IAudioOutput::Channels));
        out = out.subspan(count);
    }
}

}  // namespace Vorn::Engine
