#pragma once

#include <string_view>
#include <vector>

#include "vorn/engine/audio/devices/audio_device.h"
#include "vorn/engine/core/scene/world.h"

namespace Vorn::Engine {

/// The machine's speakers and microphones. A device that is missing or goes away is warned of once, however often it
/// is tried again.
class SystemAudio final : public Service, public IAudioOutput, public IAudioCapture {
public:
    std::unique_ptr<AudioStream> OpenOutput(Renderer render) override;

    /// A desktop does not ask.
    bool IsPermitted() const override { return true; }
    void RequestPermission() override {}
    std::unique_ptr<AudioStream> OpenCapture(const std::string& device, int sampleRate, Receiver receive) override;

private:
    struct Request;

    struct Direction {
        void Warn(std::string_view problem);

        std::string_view consequence;
        std::vector<Ref<AudioStream>> streams;
        bool warned = false;
    };

    void OnPoll() override;

    static std::unique_ptr<AudioStream> Open(Direction& direction, Request request);

    Direction output{.consequence = "Nothing will be heard"};
    Direction capture{.consequence = "Nothing will be recorded"};
};

}  // namespace Vorn::Engine
