/*
 * Opens sound devices through SDL and warns when one fails or vanishes. SDL calls each stream with
 * a buffer, which the renderer fills for output and the receiver reads for capture. The caller
 * owns the stream, while the service keeps a reference and polls it for loss. Streams of one
 * direction share an alarm, which holds the log to a single warning.
 */
#include "vorn/engine/audio/devices/system_audio.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fmt/core.h>

#include "vorn/engine/core/system/log.h"

namespace Vorn::Engine {
namespace {

using Exchange = std::function<void(std::span<float>)>;

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

/// Left alone, ALSA prints a page of complaints at each attempt to open a device that is not there.
void SilenceAlsa() {
    // Looked up at run time, so that nothing has to link to ALSA, and nothing happens where it is
    // not loaded.
    if (void* setHandler = dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler")) {
        reinterpret_cast<int (*)(decltype(&IgnoreAlsaError))>(setHandler)(&IgnoreAlsaError);
    }
}

/// One share in SDL's sound system, which runs while there are any.
class AudioSubsystem {
public:
    AudioSubsystem() {
        SilenceAlsa();
        // Has to come before the start, or SDL would catch SIGINT and SIGTERM itself.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        running = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    AudioSubsystem(const AudioSubsystem&) = delete;
    AudioSubsystem& operator=(const AudioSubsystem&) = delete;

    ~AudioSubsystem() {
        // SDL counts the starts of a subsystem, so only one that succeeded may be matched by a
        // quit.
        if (running) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool IsRunning() const { return running; }

private:
    bool running;
};

struct DeviceRequest {
    std::string name;
    bool capture = false;
    SDL_AudioSpec format;
};

}  // namespace

class SystemAudio::Stream final : public AudioStream, public Trackable {
public:
    Stream(DeviceRequest request, Exchange onBuffer, std::shared_ptr<Alarm> onFailure)
        : exchange(std::move(onBuffer)), alarm(std::move(onFailure)) {
        request.format.format = AUDIO_F32SYS;
        request.format.callback = &Stream::OnBuffer;
        request.format.userdata = this;
        const char* name = request.name.empty() ? nullptr : request.name.c_str();
        // The final 0 allows no changes to the format: SDL converts where the device differs, and
        // the callback gets the rate and channels that were asked for.
        if (subsystem.IsRunning()) device = SDL_OpenAudioDevice(name, request.capture, &request.format, nullptr, 0);
        if (device == 0) {
            alarm->Raise(fmt::format("no sound device could be opened ({})", SDL_GetError()));
            return;
        }
        alarm->raised = false;
        // SDL opens a device paused, so the callback can run only from here on, when the members
        // are set.
        SDL_PauseAudioDevice(device, 0);
    }

    ~Stream() override {
        // Its owner may have noticed the loss before the service did.
        ReportLoss();
        // Closed in the body, before any member is destroyed, since the callback uses the exchange
        // until then.
        if (device != 0) SDL_CloseAudioDevice(device);
    }

    bool IsAlive() const override { return device != 0 && SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_PLAYING; }

    void ReportLoss() {
        // Giving up the alarm lets a stream report its loss only once. Otherwise a dead one that
        // is still held would warn again as soon as another device had reset the shared alarm.
        if (device != 0 && alarm && !IsAlive()) std::exchange(alarm, nullptr)->Raise("the sound device has gone away");
    }

private:
    static void OnBuffer(void* self, Uint8* bytes, int size) {
        const std::span samples(reinterpret_cast<float*>(bytes), static_cast<std::size_t>(size) / sizeof(float));
        Log::Guard([&] { static_cast<Stream*>(self)->exchange(samples); });
    }

    AudioSubsystem subsystem;
    Exchange exchange;
    std::shared_ptr<Alarm> alarm;
    SDL_AudioDeviceID device = 0;
};

std::unique_ptr<AudioStream> SystemAudio::OpenOutput(Renderer render) {
    // 20 ms: half of that is not always served in time.
    const DeviceRequest request{.format{.freq = SampleRate, .channels = Channels, .samples = SampleRate / 50}};
    return Watched(std::make_unique<Stream>(request, std::move(render), outputAlarm));
}

std::unique_ptr<AudioStream> SystemAudio::OpenCapture(const std::string& device, int sampleRate, Receiver receive) {
    // A hundredth of a second, which is 160 samples at 16,000 a second.
    const SDL_AudioSpec format{.freq = sampleRate, .channels = 1, .samples = static_cast<Uint16>(sampleRate / 100)};
    const DeviceRequest request{.name = device, .capture = true, .format = format};
    return Watched(std::make_unique<Stream>(request, std::move(receive), captureAlarm));
}

std::unique_ptr<AudioStream> SystemAudio::Watched(std::unique_ptr<Stream> stream) {
    // A stream that failed to open is destroyed here. Its device is 0, so it has no loss to report
    // and nothing to close.
    if (!stream->IsAlive()) return nullptr;
    streams.emplace_back(stream.get());
    return stream;
}

void SystemAudio::OnPoll() {
    // Streams that their owners have destroyed leave null references, which the loop below would
    // otherwise follow.
    std::erase(streams, nullptr);
    for (const auto& stream : streams) stream->ReportLoss();
}

void SystemAudio::Alarm::Raise(std::string_view problem) {
    if (!std::exchange(raised, true)) Log::Warning(fmt::format("{}: {}.", consequence, problem));
}

}  // namespace Vorn::Engine
