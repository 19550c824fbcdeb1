#include <numeric>

#include <sys/resource.h>

#include "support/audio/pulse_server.h"
#include "support/rooms/room_test.h"
#include "vorn/engine/audio/devices/audio_device.h"

namespace Vorn::Testing {
namespace {

/// The loudness of each fiftieth of a second.
std::vector<float> Envelope(std::span<const float> samples, int sampleRate) {
    const std::size_t step = sampleRate / 50;
    std::vector<float> envelope;
    for (; samples.size() >= step; samples = samples.subspan(step)) envelope.push_back(Loudness(samples.first(step)));
    return envelope;
}

/// Reads what espeak-ng writes: one channel of 16 bits behind the plain header.
std::vector<float> EnvelopeOfWav(const std::filesystem::path& path) {
    const std::string file = ReadFile(path);
    std::vector<float> samples;
    for (std::size_t at = 44; at + 2 <= file.size(); at += 2) {
        samples.push_back(ReadNumber<std::int16_t>(AsBytes(file), at) / 32768.0F);
    }
    return Envelope(samples, ReadNumber<std::int32_t>(AsBytes(file), 24));
}

/// From -1 to 1; 0 if either is constant.
double Correlation(std::span<const float> a, std::span<const float> b) {
    const auto covariance = [](std::span<const float> x, std::span<const float> y) {
        const auto sum = [](auto values) { return std::accumulate(values.begin(), values.end(), 0.0); };
        return std::inner_product(x.begin(), x.end(), y.begin(), 0.0) - sum(x) * sum(y) / x.size();
    };
    const double spread = covariance(a, a) * covariance(b, b);
    return spread > 1e-6 ? covariance(a, b) / std::sqrt(spread) : 0;
}

bool Contains(std::span<const float> heard, std::span<const float> said) {
    for (; heard.size() >= said.size(); heard = heard.subspan(1)) {
        if (Correlation(heard.first(said.size()), said) > 0.9) return true;
    }
    return false;
}

using SpeechTest = RoomTest;

TEST_F(SpeechTest, WordsSpokenIntoOneProcessComeOutOfAnother) {
    // Sound is real time, and a desktop gives it priority. So do we where that is allowed; the programs inherit it.
    setpriority(PRIO_PROCESS, 0, -15);

    const auto words = dataDirectory / "words.wav";
    ASSERT_EQ(ChildProcess({"espeak-ng", "-w", words, "Hello, can you hear me over there?"}).Wait(), 0);
    const auto said = EnvelopeOfWav(words);

    PulseServer speakersDevices;
    PulseServer listenersDevices;
    const std::vector<std::string> command{VORN_VOICE_PEER, TcpAddress().send_to_port, Guid::New().ToString()};
    ChildProcess speaker(command, speakersDevices.ClientEnvironment());
    ChildProcess listener(command, listenersDevices.ClientEnvironment());
    speaker.AwaitLine("Peer connection state change to connected");
    listener.AwaitLine("Peer connection state change to connected");

    // As anyone would, the speaker says it again until it has come through: a busy machine drops sound.
    const auto comesThrough = [&] {
        speakersDevices.Say(words);
        std::vector<float> heard;
        const auto listenedLongEnough = [&] {
            std::ranges::copy(listenersDevices.Take().left, std::back_inserter(heard));
            return heard.size() > (said.size() / 50.0 + 1) * IAudioOutput::SampleRate;
        };
        return WaitUntil(listenedLongEnough) && Contains(Envelope(heard, IAudioOutput::SampleRate), said);
    };
    listenersDevices.Take();
    ASSERT_TRUE(WaitUntil(comesThrough, 3 * Patience)) << speaker.Output() << listener.Output();
    EXPECT_LT(Loudness(speakersDevices.Take().left), 0.001F) << "The speaker must not hear their own voice.";
}

}  // namespace
}  // namespace Vorn::Testing
