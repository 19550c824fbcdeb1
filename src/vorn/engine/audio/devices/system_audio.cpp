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
    if (void* setHandler = dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler")) {
        reinterpret_cast<int (*)(decltype(&IgnoreAlsaError))>(setHandler)(&IgnoreAlsaError);
    }
}

class SdlStream final : public AudioStream, public Trackable {
public:
    SdlStream(const std::string& name, bool capture, SDL_AudioSpec format, Exchange onBuffer)
        : exchange(std::move(onBuffer)) {
        SilenceAlsa();
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!initialised) return;

        format.format = AUDIO_F32SYS;
        format.callback = &SdlStream::OnBuffer;
        format.userdata = this;
        device = SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), capture, &format, nullptr, 0);
        if (device != 0) SDL_PauseAudioDevice(device, 0);
    }

    ~SdlStream() override {
        if (device != 0) SDL_CloseAudioDevice(device);
        if (initialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool IsAlive() const override { return device != 0 && SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_PLAYING; }

private:
    static void OnBuffer(void* self, Uint8* bytes, int size) {
        const std::span samples(reinterpret_cast<float*>(bytes), static_cast<std::size_t>(size) / sizeof(float));
        Log::Guard([&] { static_cast<SdlStream*>(self)->exchange(samples); });
    }

    Exchange exchange;
    SDL_AudioDeviceID device = 0;
    bool initialised = false;
};

}  // namespace

struct SystemAudio::Request {
    std::string device;
    bool capture = false;
    SDL_AudioSpec format;
    Exchange exchange;
};

std::unique_ptr<AudioStream> SystemAudio::OpenOutput(Renderer render) {
    // 20 ms: half of that is not always served in time.
    const SDL_AudioSpec format{.freq = SampleRate, .channels = Channels, .samples = SampleRate / 50};
    return Open(output, {.format = format, .exchange = std::move(render)});
}

std::unique_ptr<AudioStream> SystemAudio::OpenCapture(const std::string& device, int sampleRate, Receiver receive) {
    const SDL_AudioSpec format{.freq = sampleRate, .channels = 1, .samples = static_cast<Uint16>(sampleRate / 100)};
    return Open(capture, {.device = device, .capture = true, .format = format, .exchange = std::move(receive)});
}

std::unique_ptr<AudioStream> SystemAudio::Open(Direction& direction, Request request) {
    auto stream =
        std::make_unique<SdlStream>(request.device, request.capture, request.format, std::move(request.exchange));
    if (!stream->IsAlive()) {
        direction.Warn(fmt::format("no sound device could be opened ({})", SDL_GetError()));
        return nullptr;
    }
    direction.streams.emplace_back(stream.get());
    direction.warned = false;
    return stream;
}

void SystemAudio::OnPoll() {
    for (Direction* direction : {&output, &capture}) {
        std::erase(direction->streams, nullptr);
        const auto lost = std::erase_if(direction->streams, [](const auto& stream) { return !stream->IsAlive(); });
        if (lost > 0) direction->Warn("the sound device has gone away");
    }
}

void SystemAudio::Direction::Warn(std::string_view problem) {
    if (!std::exchange(warned, true)) Log::Warning(fmt::format("{}: {}.", consequence, problem));
}

}  // namespace Vorn::Engine
