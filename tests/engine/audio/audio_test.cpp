/*
 * Plays generated tones through the mixer into a scripted output and measures what comes out by
 * loudness and by the level of a given frequency. Playback is driven by stepping the world, so
 * elapsed time is exact and positions can be worked out in samples. The remaining tests leave the
 * output out, so that sources run by the clock, or feed scripted samples to microphones.
 */
#include "vorn/engine/audio/audio.h"

#include "support/audio/scripted_audio.h"
#include "support/world_test.h"
#include "vorn/engine/audio/microphone.h"

namespace Vorn::Testing {
namespace {

using testing::ElementsAre;

constexpr int Rate = 16'000;

class AudioTest : public WorldTest {
protected:
    /// Plays a second of a tone.
    AudioSource& Play(double hertz, bool loop = true, int rate = Rate) {
        // The source is set up inside the build callback, so its clip and loop flag are in place
        // before Play is called.
        const auto build = [&](SceneObject& object) {
            auto& source = object.Add<AudioSource>();
            source.clip = std::make_shared<AudioClip>("tone", Sampled(Tone(hertz, 0.3F), rate, rate), rate);
            source.loop = loop;
            source.Play();
        };
        return AddObject("source", build).Require<AudioSource>();
    }
};

class MixerTest : public AudioTest {
protected:
    /// What is heard once the last changes have settled.
    Stereo Listen() {
        // The first five steps let changes of volume or position take effect, and Take throws that
        // sound away. What is returned is the next five steps, a tenth of a second at 20 ms each.
        Step(5);
        output.Take();
        Step(5);
        return output.Take();
    }

    float LeftOverRight() {
        const Stereo heard = Listen();
        return Loudness(heard.left) / Loudness(heard.right);
    }

    ScriptedOutput& output = world.AddService<ScriptedOutput>();
};

TEST_F(MixerTest, ASpatialSourceIsLouderInTheNearerEarAndFadesWithDistance) {
    Transform& head = AddObject("head").Add<AudioListener>().GetTransform();
    head.SetPosition({10, 0, 0});
    AudioSource& source = Play(1000);
    source.GetTransform().SetPosition({9, 0, 0});
    // The source is not yet spatial, so both ears hear the same although it stands to the left.
    EXPECT_NEAR(LeftOverRight(), 1, 0.1F);

    source.spatialBlend = 1;
    EXPECT_GT(LeftOverRight(), 1.5F);
    head.SetRotation(Euler(0, 180, 0));
    EXPECT_LT(LeftOverRight(), 1 / 1.5F);

    // This is the level from 1 m away. At 4 m and half the volume it becomes 0.5 / 4 = 0.125 of
    // that.
    const float near = Listen().Level(1000);
    source.GetTransform().SetPosition({6, 0, 0});
    source.volume = 0.5F;
    EXPECT_NEAR(Listen().Level(1000) / near, 0.125F, 0.005F);

    // A position that is not a number silences the source and does not put NaN into the mix.
    source.GetTransform().SetPosition(Vector3(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_LT(Loudness(Listen().left), 1e-4F);
}

TEST_F(MixerTest, AToneLoopsCleanlyAtAnyClipRateAndFrameLength) {
    for (const int rate : {Rate, 22'050, 48'000}) {
        AudioSource& source = Play(1000, true, rate);
        Listen();
        // 160 steps of 7 ms make 1.12 s, more than the clip's one second, so the seam of the loop
        // is included, and the frame length differs from the usual one.
        Step(160, 7ms);
        const Stereo heard = output.Take();
        const float tone = ToneLevel(heard.left, 1000, IAudioOutput::SampleRate);
        // A pure sine has a loudness of its peak divided by the square root of 2, so the ratio is
        // 1. A click at the seam or noise from resampling would add loudness but no tone, and
        // lower it.
        EXPECT_NEAR(tone / std::sqrt(2.0F) / Loudness(heard.left), 1, 0.001F) << rate;
        source.Object().Destroy();
    }
    EXPECT_LT(Loudness(Listen().left), 1e-4F);
}

TEST_F(MixerTest, WhatIsWrittenFromThePlayPositionOnIsHeard) {
    AudioSource& source = Play(500);
    Step(45);
    const float level = output.Take().Level(500);

    // The play position is about 0.9 s into a clip of one second, so the quarter second written
    // here runs past the end and on from the start. Listen takes 0.2 s and stays within it; the
    // next Listen hears the old tone again.
    source.clip->Write(source.PlayPosition(), Sampled(Tone(1500, 0.3F), Rate, Rate / 4));
    const Stereo rewritten = Listen();
    EXPECT_GT(rewritten.Level(1500), level / 2);
    EXPECT_LT(rewritten.Level(500), level / 50);
    EXPECT_GT(Listen().Level(500), level / 2);
}

TEST_F(MixerTest, AClipThatDoesNotLoopIsHeardToItsEnd) {
    const AudioSource& source = Play(1000, false);
    Step(60);
    const std::vector<float> heard = output.Take().left;
    const auto last = std::find_if(heard.rbegin(), heard.rend(), [](float sample) { return sample > 0.03F; });
    // The distance from the last loud sample to the reverse end is the number of samples up to and
    // including it, which should be one second's worth.
    EXPECT_NEAR(static_cast<double>(heard.rend() - last), IAudioOutput::SampleRate, 150);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(MixerTest, AListenerPauseHoldsAllButThoseThatIgnoreIt) {
    const AudioSource& music = Play(500);
    Play(1500).ignoreListenerPause = true;
    Step(3);
    Audio::Current().listenerPaused = true;
    Step();
    // The position is read one step after the pause began, so that the comparison covers just the
    // time in which the music must stand still.
    const int position = music.PlayPosition();
    const Stereo paused = Listen();
    EXPECT_LT(paused.Level(500), paused.Level(1500) / 50);
    EXPECT_EQ(music.PlayPosition(), position);

    Audio::Current().listenerPaused = false;
    EXPECT_GT(Listen().Level(500), paused.Level(1500) / 3);
}

TEST_F(AudioTest, WithoutAnOutputSourcesPlayByTheClock) {
    const AudioSource& looping = Play(500);
    const AudioSource& once = Play(500, false);
    // Each step is about 26.7 samples at this rate. Dropping the fraction would give 26 * 300 =
    // 7800 and not 8000, so the remainder has to be carried over.
    Step(300, 1'000'000'000ns / 600);
    EXPECT_NEAR(looping.PlayPosition(), Rate / 2, 1);
    EXPECT_TRUE(once.IsPlaying());

    // In all 1.25 s have passed: the looping source has wrapped to a quarter of its clip, and the
    // other has ended.
    Step(1, 750ms);
    EXPECT_NEAR(looping.PlayPosition(), Rate / 4, 1);
    EXPECT_FALSE(once.IsPlaying());
}

TEST_F(AudioTest, EachMicrophoneRecordsRoundItsOwnClip) {
    EXPECT_FALSE(Microphone("", 1, 4).IsRecording());

    auto& capture = world.AddService<ScriptedCapture>();
    const Microphone first("", 1, 4);
    const Microphone second("", 1, Rate);
    capture.Feed(0, std::vector<float>{1, 2, 3});
    capture.Feed(0, std::vector<float>{4, 5, 6});
    capture.SetSignal(1, Tone(500));
    Step();

    std::vector<float> samples(4);
    // Six samples into a clip of four leave 5, 6, 3, 4 with the position at 2. Reading from the
    // position on therefore gives the oldest first: 3, 4, 5, 6.
    first.Clip().Read(first.Position(), samples);
    EXPECT_THAT(samples, ElementsAre(3, 4, 5, 6));
    EXPECT_EQ(second.Position(), Rate / 50);
}

}  // namespace
}  // namespace Vorn::Testing
