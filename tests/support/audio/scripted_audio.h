#pragma once

#include <map>
#include <utility>

#include "support/audio/signals.h"
#include "vorn/engine/audio/devices/audio_device.h"
#include "vorn/engine/core/scene/world.h"

namespace Vorn::Testing {

/// Headphones that pull the real mixer at the start of each frame, by the world's clock, and keep what they play.
class ScriptedOutput final : public Service, public IAudioOutput {
public:
    /// What has been played since the last time.
    Stereo Take() { return std::exchange(played, {}); }

    std::unique_ptr<AudioStream> OpenOutput(Renderer renderer) override;

private:
    void OnPoll() override;

    Ref<AudioStream> stream;
    Renderer render;
    long framesPlayed = 0;
    Stereo played;
};

/// A microphone for each that is opened, so that the peers of one world can say different things. One that is opened
/// gets the lowest number that is free, from 0: they are numbered in order, and keep their number over a restart.
class ScriptedCapture final : public Service, public IAudioCapture {
public:
    bool permitted = true;
    bool present = true;  ///< When false, opening fails.
    int permissionRequests = 0;
    int openings = 0;

    /// From now on the microphone hears this, by the world's clock. Without a signal it delivers only what it is fed.
    void SetSignal(int microphone, Signal signal) { lines[microphone].signal = std::move(signal); }

    /// Delivers samples at once. Throws unless the microphone is open.
    void Feed(int microphone, std::span<const float> samples);

    bool IsOpen(int microphone) const { return lines.contains(microphone) && lines.at(microphone).stream; }

    bool IsPermitted() const override { return permitted; }
    void RequestPermission() override { ++permissionRequests; }
    std::unique_ptr<AudioStream> OpenCapture(const std::string& device, int sampleRate, Receiver receive) override;

private:
    struct Line {
        Signal signal;
        Ref<AudioStream> stream;
        Receiver receive;
        int sampleRate = 0;
        long samplesHeard = 0;
    };

    void OnPoll() override;

    std::map<int, Line> lines;
};

}  // namespace Vorn::Testing
