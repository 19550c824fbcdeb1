/*
 * Runs the system audio service against a sound server that the test itself provides, so that
 * devices can play, record, disappear or be missing on demand. The fixture starts the server, adds
 * the service and sets a looping tone playing before each test body. Results arrive in their own
 * time, so the tests wait with StepUntil before they judge the sound or the log.
 */
#include "vorn/engine/audio/devices/system_audio.h"

#include "support/audio/pulse_server.h"
#include "support/world_test.h"
#include "vorn/engine/audio/audio_source.h"
#include "vorn/engine/audio/microphone.h"

namespace Vorn::Testing {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

constexpr int Rate = 16'000;

struct ServerHolder {
    // This must happen before the world's service looks for a server. Base classes are constructed
    // in the order they are listed, so ServerHolder stands before WorldTest.
    ServerHolder() { pulse.ServeThisProcess(); }

    PulseServer pulse;  // In a base class, so that it outlives the world.
};

class SystemAudioTest : protected ServerHolder, public WorldTest {
protected:
    SystemAudioTest() {
        world.AddService<SystemAudio>();
        source.clip = std::make_shared<AudioClip>("tone", Sampled(Tone(1000), Rate, Rate), Rate);
        source.loop = true;
        source.Play();
    }

    void ExpectOneWarningEachWayAndPlayingOn(const std::string& problem) {
        // The problem is logged once for playback and once for recording. Opening another
        // microphone and stepping on must add no third warning, which the exact match at the end
        // checks.
        EXPECT_TRUE(StepUntil([&] { return log.Count(problem) == 2; }));
        EXPECT_FALSE(Microphone("", 1, Rate).IsRecording());
        Step();
        const int before = source.PlayPosition();
        Step(5);
        // Five steps of 20 ms are a tenth of a second, 1600 samples. Adding Rate before the
        // remainder covers a wrap of the loop: from 15000 to 600 is -14400, which becomes 1600.
        EXPECT_NEAR((source.PlayPosition() - before + Rate) % Rate, Rate / 10, 1);
        EXPECT_THAT(log.Take(Log::Level::Warning), UnorderedElementsAre(HasSubstr("heard"), HasSubstr("recorded")));
    }

    AudioSource& source = AddObject("source").Add<AudioSource>();
};

bool Hears(const Microphone& microphone, double hertz) {
    std::vector<float> latest(Rate / 10);
    // Reads the tenth of a second that ends at the recording position. The signed size keeps the
    // start from turning into a huge number when it falls below zero just after the clip has
    // wrapped.
    microphone.Clip().Read(microphone.Position() - std::ssize(latest), latest);
    return ToneLevel(latest, hertz, Rate) > 0.4F;
}

TEST_F(SystemAudioTest, TheSpeakerPlaysAndTwoMicrophonesRecordAtOnce) {
    source.spatialBlend = 1;
    source.GetTransform().SetPosition(-Axis::Right);
    const Microphone first("", 1, Rate);
    const Microphone second("", 1, Rate);
    pulse.Say(Tone(500));

    EXPECT_TRUE(StepUntil([&] { return Hears(first, 500) && Hears(second, 500); }));
    // The speaker's sound arrives in pieces of any size, often too short to tell a tone by, so the latest tenth of a
    // second is judged.
    Stereo heard;
    EXPECT_TRUE(StepUntil([&] {
        const Stereo taken = pulse.Take();
        for (auto [ear, more] : {std::pair{&heard.left, &taken.left}, std::pair{&heard.right, &taken.right}}) {
            ear->insert(ear->end(), more->begin(), more->end());
            // After appending, everything but the last tenth of a second is dropped. The minimum
            // keeps the erase inside the vector while less than that has come in.
            ear->erase(ear->begin(),
                       ear->end() - std::min<std::ptrdiff_t>(std::ssize(*ear), IAudioOutput::SampleRate / 10));
        }
        return heard.Level(1000) > 0.1F && Loudness(heard.left) > 1.5F * Loudness(heard.right);
    }));
    EXPECT_THAT(log.Take(Log::Level::Warning), IsEmpty());
}

TEST_F(SystemAudioTest, DevicesThatGoAwayAreWarnedOfOnce) {
    const Microphone microphone("", 1, Rate);
    // Both directions must be running before the server is killed, or this would test missing
    // devices and not lost ones.
    ASSERT_TRUE(StepUntil([&] { return source.PlayPosition() > 0 && microphone.Position() > 0; }));
    pulse.Kill();
    ExpectOneWarningEachWayAndPlayingOn("gone away");
    EXPECT_FALSE(microphone.IsRecording());
}

TEST_F(SystemAudioTest, MissingDevicesAreWarnedOfOnce) {
    // Killed before the first step and before a microphone is opened, so opening fails in both
    // directions.
    pulse.Kill();
    const Microphone microphone("", 1, Rate);
    ExpectOneWarningEachWayAndPlayingOn("could be opened");
}

}  // namespace
}  // namespace Vorn::Testing
