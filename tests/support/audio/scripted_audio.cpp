/*
 * Plays the part of audio devices, with the world's clock in place of a sound card. Opening a
 * stream stores the caller's callback and the current sample count; a poll then works out how many
 * samples the clock has advanced since and renders or delivers that many. The caller owns the
 * stream, and the `Ref` kept here shows whether it is still open.
 */
#include "support/audio/scripted_audio.h"

#include <cmath>

namespace Vorn::Testing {
namespace {

class ScriptedStream final : public AudioStream, public Trackable {
public:
    bool IsAlive() const override { return true; }
};

std::unique_ptr<AudioStream> OpenInto(Ref<AudioStream>& watch) {
    auto stream = std::make_unique<ScriptedStream>();
    watch = stream.get();
    return stream;
}

// Counting from startup, not adding up frame times, keeps rounding errors from piling up. At 16000
// Hz, polls at 1.00 s and 1.02 s give 16000 and 16320, so 320 samples are due.
long SamplesSinceStartup(int sampleRate) {
    return std::lround(Time::Real() * sampleRate);
}

}  // namespace

std::unique_ptr<AudioStream> ScriptedOutput::OpenOutput(Renderer renderer) {
    render = std::move(renderer);
    framesPlayed = SamplesSinceStartup(SampleRate);
    return OpenInto(stream);
}

void ScriptedOutput::OnPoll() {
    if (!stream) return;
    const long first = std::exchange(framesPlayed, SamplesSinceStartup(SampleRate));
    std::vector<float> samples(static_cast<std::size_t>((framesPlayed - first) * Channels));
    render(samples);
    played.Append(samples);
}

void ScriptedCapture::Feed(int microphone, std::span<const float> samples) {
    if (!IsOpen(microphone)) throw std::logic_error("That microphone is not open.");
    lines.at(microphone).receive(samples);
}

std::unique_ptr<AudioStream> ScriptedCapture::OpenCapture(const std::string& /*device*/, int sampleRate,
                                                          Receiver receive) {
    ++openings;
    if (!present) return nullptr;
    int microphone = 0;
    while (IsOpen(microphone)) ++microphone;

    // An existing entry is reused, so a signal set before opening, or before a restart, still
    // applies.
    Line& line = lines[microphone];
    line.receive = std::move(receive);
    line.sampleRate = sampleRate;
    line.samplesHeard = SamplesSinceStartup(sampleRate);
    return OpenInto(line.stream);
}

void ScriptedCapture::OnPoll() {
    for (auto& [microphone, line] : lines) {
        // The count advances even while nothing is delivered; otherwise a signal set later would
        // begin with a backlog.
        const long first = std::exchange(line.samplesHeard, SamplesSinceStartup(line.sampleRate));
        if (line.stream && line.signal)
            line.receive(Sampled(line.signal, line.sampleRate, line.samplesHeard - first, first));
    }
}

}  // namespace Vorn::Testing
