#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "vorn/engine/core/fwd.h"

namespace Vorn::Engine {

/// An open device. Its callback may run on any thread, and never once this has been destroyed.
class AudioStream {
public:
    virtual ~AudioStream() = default;

    /// False for good once the device has gone away.
    virtual bool IsAlive() const = 0;
};

/// The service that makes a world heard.
class IAudioOutput {
public:
    static constexpr int SampleRate = 48'000;
    static constexpr int Channels = 2;

    /// Fills a buffer with interleaved samples, left first.
    using Renderer = std::function<void(std::span<float>)>;

    virtual ~IAudioOutput() = default;

    /// Null when there is no device.
    virtual std::unique_ptr<AudioStream> OpenOutput(Renderer render) = 0;
};

/// The service that lets a world hear.
class IAudioCapture {
public:
    /// Takes the next mono samples.
    using Receiver = std::function<void(std::span<const float>)>;

    virtual ~IAudioCapture() = default;

    virtual bool IsPermitted() const = 0;
    /// The user's answer shows in `IsPermitted`, perhaps much later.
    virtual void RequestPermission() = 0;

    /// Null when there is no such device; an empty name is the default one. A device can be open several times.
    virtual std::unique_ptr<AudioStream> OpenCapture(const std::string& device, int sampleRate, Receiver receive) = 0;
};

}  // namespace Vorn::Engine
