/*
 * Plays scripted sound into the microphone input and checks the packets that come out: their size,
 * their pace and the sound in them. Create hangs a listener on the component that decodes each
 * packet into the shared `sent`; Start also opens the device and runs one frame. Tests then feed
 * samples or let a signal run with the clock, and judge by `sent`, the log and the device's
 * openings.
 */
#include "support/audio/scripted_audio.h"
#include "support/world_test.h"
#include "vorn/voip/audio/pcm.h"
#include "vorn/voip/voip_microphone_input.h"

namespace Vorn::Testing {
namespace {

using namespace Voip;

constexpr int Rate = VoipMicrophoneInput::SAMPLE_RATE;

// Half gives 16383 but full scale gives 32734, less than twice that, so loud samples are limited
// and not merely scaled.
static_assert(FloatToPcm(1) == 32734 && FloatToPcm(-1) == -32734 && FloatToPcm(0.5F) == 16383);

bool IsReady(const std::future<void>& request) {
    return request.wait_for(0s) == std::future_status::ready;
}

class MicrophoneInputTest : public WorldTest {
protected:
    void Create() {
        input = AddObject("Microphone").Add<VoipMicrophoneInput>();
        input->OnAudioSourceEncodedSample.AddListener([this](std::uint32_t duration, ByteView encoded) {
            EXPECT_EQ(duration, 256U);
            EXPECT_EQ(encoded.size(), 256U);
            // G.722 decoding carries state from packet to packet, so one decoder must take them
            // all in order.
            std::ranges::transform(decoder.Decode(encoded), std::back_inserter(sent), PcmToFloat);
        });
    }

    void Start(Signal signal = {}) {
        Create();
        capture.SetSignal(0, std::move(signal));
        input->StartAudio();
        Step();
    }

    /// What is sent in the next fifth of a second, once what was captured before has left.
    std::vector<float> NextSent() {
        Step(5);
        sent.clear();
        Step(10);
        return sent;
    }

    // Restarts are counted by this exact log text; a rewording in the component would leave the
    // count at 0.
    int Restarts() const { return log.Count("Timed out while waiting for good mic samples, restarting device"); }

    ScriptedCapture& capture = world.AddService<ScriptedCapture>();
    Ref<VoipMicrophoneInput> input;
    G722AudioDecoder decoder;
    std::vector<float> sent;
};

TEST_F(MicrophoneInputTest, ABlockLeavesOnceMoreThanABlockIsWaiting) {
    Start();
    // 512 waiting samples send nothing. One more makes 513, so a block leaves and 1 stays; 1099
    // more make 1100, which gives two blocks and leaves 76.
    for (const auto& [fed, blocksSoFar] : {std::pair{512, 0}, {1, 1}, {1099, 3}}) {
        capture.Feed(0, std::vector<float>(fed));
        Step();
        EXPECT_EQ(std::ssize(sent), 512 * blocksSoFar) << fed;
    }
}

TEST_F(MicrophoneInputTest, TheStreamIsUnbrokenOverTheLapsOfTheClipAndAWorkingDeviceIsLeftAlone) {
    const Signal tone = Tone(500);  // Whole periods in a block, so that it sums to nothing.
    Start();
    input->gain = 0.5F;
    for (int second = 0; second < 25; ++second) {
        // The odd 7 samples shift the block borders against the feeds, and the offset carries the
        // tone's phase on from one feed to the next.
        capture.Feed(0, Sampled(tone, Rate, Rate + 7, second * (Rate + 7)));
        Step(1, 1s);
    }

    constexpr int codecDelay = 22;
    ASSERT_EQ(std::ssize(sent), 25 * (Rate + 7) / 512 * 512);
    const auto expected = Sampled(tone, Rate, std::ssize(sent), -codecDelay);
    // The first block is skipped because it opens with the codec's delay, where `expected` already
    // holds tone.
    for (std::size_t i = 512; i < sent.size(); ++i) ASSERT_NEAR(sent[i], expected[i] / 2, 0.01F) << i;
    EXPECT_EQ(Restarts(), 0);
}

TEST_F(MicrophoneInputTest, ASilentDeviceIsRestartedAfterNineSecondsAndThenEveryTen) {
    Start([](double) { return 0.00009F; });
    // Start has used 20 ms, so the checks fall at 8.99 s and 9.01 s, then 9.99 s and 10.01 s after
    // the first restart.
    for (const auto& [wait, restarts] : {std::pair{8970ms, 0}, {20ms, 1}, {9990ms, 1}, {20ms, 2}}) {
        Step(1, wait);
        EXPECT_EQ(Restarts(), restarts);
        EXPECT_EQ(capture.openings, 1 + restarts);
    }
}

TEST_F(MicrophoneInputTest, RestartsDoNotLetTheStreamFallBehindTheClock) {
    Start([](double) { return 0.0F; });
    Step(6000, 50ms);
    // Restarts due at 9, 19 and so on up to 299 seconds would make 30; one may slip.
    EXPECT_GE(Restarts(), 29);
    EXPECT_NEAR(static_cast<double>(sent.size()) / Rate, 300, 0.1);
}

TEST_F(MicrophoneInputTest, APauseSendsSilenceAndAStartAfterACloseRecordsAgain) {
    Start(Tone(500));
    input->PauseAudio();
    const auto paused = NextSent();
    EXPECT_TRUE(input->IsAudioSourcePaused());
    EXPECT_GE(paused.size(), 6 * 512U);
    EXPECT_LT(Loudness(paused), 0.001F);

    input->ResumeAudio();
    EXPECT_NEAR(ToneLevel(NextSent(), 500, Rate), 0.5F, 0.05F);

    input->CloseAudio();
    EXPECT_THAT(NextSent(), testing::IsEmpty());
    // Longer than both restart delays, so a silence check still running would have reopened the
    // device.
    Step(1, 20s);
    EXPECT_FALSE(capture.IsOpen(0));

    input->StartAudio();
    EXPECT_NEAR(ToneLevel(NextSent(), 500, Rate), 0.5F, 0.05F);
}

TEST_F(MicrophoneInputTest, RequestsFromAnyThreadWaitForPermissionOrForTheEnd) {
    capture.permitted = false;
    Create();
    // The outer get only waits for the call to return; it yields StartAudio's own future, which
    // stays unready until permission comes.
    const auto start = std::async([source = input.Get()] { return source->StartAudio(); }).get();
    Step(1, 20s);
    EXPECT_EQ(capture.permissionRequests, 1);
    EXPECT_FALSE(IsReady(start));
    EXPECT_EQ(capture.openings, 0);

    capture.permitted = true;
    Step();
    EXPECT_TRUE(IsReady(start));
    EXPECT_TRUE(capture.IsOpen(0));

    VoipMicrophoneInput& doomed = *input;
    const auto pause = doomed.PauseAudio();
    doomed.DestroyNow();
    EXPECT_TRUE(IsReady(pause) && IsReady(doomed.StartAudio()));
    EXPECT_FALSE(capture.IsOpen(0));
}

}  // namespace
}  // namespace Vorn::Testing
