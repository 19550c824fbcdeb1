/*
 * Checks how voice packets turn into sound, on two levels. JitterBufferTest moves a play position
 * round a looping clip by hand and reads back where the packets landed; its Frame advances first,
 * then adds the packets, then flushes them into the clip. PlaybackTest runs the whole component,
 * with packets from another thread, and listens to the speaker.
 */
#include "support/audio/scripted_audio.h"
#include "support/world_test.h"
#include "vorn/voip/voip_audio_source_output.h"

namespace Vorn::Testing {
namespace {

using namespace Voip;
using Output = VoipAudioSourceOutput;
using Stretches = std::vector<std::pair<int, int>>;

constexpr int Block = 512;
constexpr int Latency = Output::LatencySamples;
constexpr int Length = Output::BufferSamples;

/// The next block of a steady tone.
Bytes EncodedTone(G722AudioEncoder& encoder) {
    std::vector<std::int16_t> pcm;
    // The tone starts afresh in each block, yet the blocks join smoothly: 512 samples at 16 kHz
    // hold exactly 16 periods of 500 Hz.
    std::ranges::transform(Sampled(Tone(500), Output::SampleRate, Block), std::back_inserter(pcm), FloatToPcm);
    Bytes encoded(Block / 2);
    encoder.Encode(encoded, pcm);
    return encoded;
}

class JitterBufferTest : public testing::Test {
protected:
    static constexpr float Untouched = 1;  // Nothing decodes to it.

    /// Lets `elapsed` samples play and hands over packets with these timestamps. Returns the stretches of the clip
    /// that they filled, each as its distance from the play position and its length.
    Stretches Frame(int elapsed, const std::vector<std::uint32_t>& timestamps) {
        position = (position + elapsed) % Length;
        bufferer.Advance(position, clip);
        std::vector<float> ahead(Length, Untouched);
        // Marks the whole clip, so that whatever differs after the flush was written by this
        // frame's packets.
        clip.Write(0, ahead);
        for (const auto timestamp : timestamps)
            bufferer.AddRtp({.timestamp = timestamp, .payload = EncodedTone(encoder)});
        bufferer.Flush(clip);

        clip.Read(position, ahead);
        Stretches filled;
        for (int i = 0; i < Length; ++i) {
            if (ahead[i] == Untouched) continue;
            // A stretch begins at the play position itself or right after an untouched sample;
            // testing `i == 0` first keeps the index from going below zero.
            if (i == 0 || ahead[i - 1] == Untouched) filled.emplace_back(i, 0);
            ++filled.back().second;
        }
        return filled;
    }

    AudioClip clip{"Voice", Length, Output::SampleRate};
    RtpBufferer bufferer{Latency, Output::SyncSamples};
    G722AudioEncoder encoder;
    // Close enough to the end that the first packet, placed Latency ahead, lands beyond the clip's
    // wrap.
    int position = Length - 3000;
};

TEST_F(JitterBufferTest, PacketsLandByTheirTimestampsWhateverIsLostReorderedOrLate) {
    constexpr std::uint32_t first = 100'000;
    EXPECT_EQ(Frame(0, {first - Block, first}), (Stretches{{Latency, Block}})) << "The newest starts the timeline.";
    // 200 samples on, `first` lies 3000 ahead. Blocks 1 and 2 after it merge into one stretch, and
    // the lost block 3 leaves a gap before block 4.
    EXPECT_EQ(Frame(200, {first + 4 * Block, first + 2 * Block, first + Block}),
              (Stretches{{3000 + Block, 2 * Block}, {3000 + 4 * Block, Block}}));

    EXPECT_EQ(Frame(3000 + 3 * Block, {first + 3 * Block}), (Stretches{{0, Block}})) << "Just in time.";
    EXPECT_EQ(Frame(1, {first + 3 * Block}), Stretches{}) << "Just too late.";

    constexpr std::uint32_t now = first + 3 * Block + 1;
    // The furthest place a packet fits: its end meets the play position from behind, one lap on.
    EXPECT_EQ(Frame(0, {now + Length - Block}), (Stretches{{Length - Block, Block}}));
    EXPECT_EQ(Frame(0, {now + Length - Block + 1}), Stretches{}) << "It would run into what is playing.";
}

TEST_F(JitterBufferTest, FiftyMissesInARowStartANewTimeline) {
    constexpr std::uint32_t lastInSync = Output::SyncSamples - Latency - Block;
    constexpr std::uint32_t jumped = 0xFFFF'0000;
    const std::vector<std::uint32_t> misses(49, jumped);
    Frame(0, {0});
    EXPECT_EQ(Frame(0, misses), Stretches{});
    EXPECT_EQ(Frame(0, {lastInSync}), (Stretches{{Output::SyncSamples - Block, Block}}));
    // The packet that fitted in between must have reset the count, or these 49 would have passed
    // fifty. The next batch brings the fiftieth miss.
    EXPECT_EQ(Frame(0, misses), Stretches{});
    EXPECT_EQ(Frame(0, {lastInSync + 1, 0, jumped}), (Stretches{{Latency, Block}}));
    EXPECT_EQ(Frame(0, {jumped + Block}), (Stretches{{Latency + Block, Block}}));
}

TEST_F(JitterBufferTest, WhatWasPlayedIsMeasuredAndCleared) {
    clip.Write(0, std::vector<float>(Length, -0.5F));
    EXPECT_EQ(bufferer.Advance(31'900, clip), (AudioStats{0, 0}));
    EXPECT_EQ(bufferer.Advance(100, clip), (AudioStats{100, 200}));
    EXPECT_EQ(bufferer.Advance(100, clip), (AudioStats{0, 0}));
    bufferer.Advance(31'899, clip);
    // From 31899 over the wrap to 100 makes 201 samples. Only sample 31899 was not yet cleared, so
    // the summed magnitude is 0.5.
    EXPECT_EQ(bufferer.Advance(100, clip), (AudioStats{0.5F, 201}));
}

TEST_F(JitterBufferTest, TheTimelineHoldsWhenThePlayPositionOutgrowsThirtyTwoBits) {
    constexpr int afterThirtySevenHours = std::numeric_limits<int>::max() - 5000;
    bufferer.Advance(afterThirtySevenHours, clip);
    position = afterThirtySevenHours % Length;
    Frame(0, {0});
    // The position started 5000 short of the largest int, so these 10'000 samples cross it.
    // Timestamp and clock moved equally, hence the same distance.
    EXPECT_EQ(Frame(10'000, {10'000}), (Stretches{{Latency, Block}}));
}

using PlaybackTest = WorldTest;

TEST_F(PlaybackTest, PacketsFromAnotherThreadAreHeardAndOutliveThePlayback) {
    auto& speaker = world.AddService<ScriptedOutput>();
    auto& output = AddObject("Voice").Add<Output>();
    const auto receive = output.Receiver();
    G722AudioEncoder encoder;
    std::uint32_t timestamp = 0;
    const auto frameWithPacket = [&] {
        // The temporary thread joins at the end of this statement, so the packet is in before the
        // step. RTP counts G.722 at 8 kHz, so 512 samples advance the timestamp by 256.
        std::jthread([&] { receive("", {.timestamp = timestamp += Block / 2, .payload = EncodedTone(encoder)}); });
        Step(1, 32ms);
    };

    for (int i = 0; i < 10; ++i) frameWithPacket();
    speaker.Take();
    for (int i = 0; i < 70; ++i) frameWithPacket();
    EXPECT_GT(speaker.Take().Level(500), 0.3F);
    const auto stats = output.LastFrameStats();
    // The mean magnitude of a sine with amplitude 0.5 is 0.5 times 2/pi, about 0.318.
    EXPECT_NEAR(stats.volume / stats.samples, 0.318F, 0.01F);

    Step(15);
    speaker.Take();
    // 150 steps of 20 ms are 3 s, longer than one lap of the clip, so anything left uncleared
    // would be heard again.
    Step(150);
    EXPECT_LT(Loudness(speaker.Take().left), 0.001F) << "The loop must not repeat what it has played.";

    output.Object().Destroy();
    Step();
    frameWithPacket();
}

}  // namespace
}  // namespace Vorn::Testing
