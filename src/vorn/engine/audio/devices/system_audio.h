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
    class Stream;

    /// Warns once, and again only after a device has been opened.
    struct Alarm {
        void Raise(std::string_view problem);

        std::string_view consequence;
        bool raised = false;
    };

    void OnPoll() override;

    std::unique_ptr<AudioStream> Watched(std::unique_ptr<Stream> stream);

    // Shared with the streams, which may outlive this.
    std::shared_ptr<Alarm> outputAlarm = std::make_shared<Alarm>(Alarm{"Nothing will be heard"});
    std::shared_ptr<Alarm> captureAlarm = std::make_shared<Alarm>(Alarm{"Nothing will be recorded"});
    std::vector<Ref<Stream>> streams;
};

}  // namespace Vorn::Engine
