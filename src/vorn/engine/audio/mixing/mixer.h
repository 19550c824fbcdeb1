#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "vorn/engine/audio/mixing/playback.h"
#include "vorn/engine/core/math/math.h"

namespace Vorn::Engine {

/// A playback, and how it is to sound.
struct Voice {
    std::shared_ptr<Playback> playback;
    float gain = 1;
    std::optional<Vector3> direction;  ///< In the listener's space; without one it is heard in the middle.
    bool paused = false;
};

/// Mixes voices for a pair of headphones, in the format of `IAudioOutput`. It needs no device, and goes on with the
/// voices it has for as long as it is pulled, so a slow frame is not heard.
class Mixer {
public:
    /// Throws if OpenAL cannot render to memory.
    Mixer();
    ~Mixer();

    /// From any thread; it never waits for `Render`.
    void SetVoices(std::vector<Voice> value);

    /// From one thread at a time. It takes samples from the playbacks up to 30 ms before they are heard.
    void Render(std::span<float> out);

private:
    struct State;

    std::optional<std::vector<Voice>> TakeNewVoices();

    std::mutex mutex;
    std::optional<std::vector<Voice>> newVoices;
    std::unique_ptr<State> state;
};

}  // namespace Vorn::Engine
