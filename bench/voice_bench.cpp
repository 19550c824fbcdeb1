#include <ctime>
#include <list>

#include <benchmark/benchmark.h>

#include "support/audio/pulse_server.h"
#include "support/log_capture.h"
#include "support/voip/direct_call.h"
#include "support/voip/voices.h"
#include "vorn/engine/audio/devices/system_audio.h"

namespace Vorn::Testing {
namespace {

using namespace std::chrono_literals;
using Stopwatch = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr auto FrameLength = 13'889us;  // A headset's 72 frames a second.

void Require(bool happened) {
    if (!happened) throw std::runtime_error("What the benchmark waits for did not happen.");
}

/// Steps the world at its frame rate, and asks `done` far more often.
void RunUntil(World& world, const std::function<bool()>& done) {
    auto nextFrame = Stopwatch::now();
    Require(WaitUntil([&] {
        if (Stopwatch::now() >= nextFrame) {
            world.Step();
            nextFrame += FrameLength;
        }
        return done();
    }));
}

void RunFor(World& world, std::chrono::milliseconds time) {
    for (auto next = Stopwatch::now(), end = next + time; next < end; next += FrameLength) {
        std::this_thread::sleep_until(next);
        world.Step();
    }
}

Seconds ProcessorTime(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

Seconds ProcessorTime(RtcStack& stack) {
    return stack.Run([] { return ProcessorTime(CLOCK_THREAD_CPUTIME_ID); }).get();
}

/// From making a connection and its offer to the first packet at the other side. The target is 100 ms.
void OfferToFirstPacket(benchmark::State& state) {
    RtcStack here(LoopbackOnly());
    RtcStack there(LoopbackOnly());
    for (auto _ : state) {
        RtcParty offerer(here);
        RtcParty answerer(there);
        Require(offerer->SetRemoteDescription(answerer.Answer(offerer.Offer())) == RtcVerdict::Ok);
        Require(WaitUntil([&] {
            offerer.TrickleWith(answerer);
            offerer->SendAudio(256, Bytes(256));
            return !answerer.Seen().packets.empty();
        }));
    }
}
BENCHMARK(OfferToFirstPacket)->UseRealTime()->Unit(benchmark::kMillisecond);

/// From a beep in the microphone to that beep in the speaker, on PulseAudio's devices. A block and the jitter buffer
/// take 232 ms; the target is at most 100 ms beyond that.
void MicrophoneToSpeaker(benchmark::State& state) {
    const LogCapture quiet;
    PulseServer devices;
    devices.ServeThisProcess();
    // Recorded as the speaker is, so that the delays of the two recordings cancel.
    const TempDirectory directory;
    const auto said = directory / "said";
    const ChildProcess recorder({"parec", "--device=mic.monitor", "--latency-msec=20", "--channels=1", "--raw", said});

    World world;
    world.AddService<SystemAudio>();
    world.AddService<RtcStack>(LoopbackOnly());
    auto& microphone = AddMicrophone(world);
    DirectCall caller(microphone, /*polite=*/false);
    DirectCall called(microphone, /*polite=*/true);
    caller.connection->AudioSink()->PlaybackSource().volume = 0;
    RunUntil(world, [&] {
        caller.SignalWith(called);
        return called.connection->GetPeerConnectionState() == Voip::PeerConnectionState::connected;
    });

    Seconds total{};
    for (auto _ : state) {
        RunFor(world, 500ms);
        const auto saidBefore = ReadFile(said).size();
        devices.Take();
        devices.Say([tone = Tone(1000)](double time) { return time < 0.1 ? tone(time) : 0; }, 1s);

        std::optional<Stopwatch::time_point> spoken;
        RunUntil(world, [&] {
            if (!spoken && ReadFile(said).find_first_not_of('\0', saidBefore) != std::string::npos)
                spoken = Stopwatch::now();
            return spoken && Loudness(devices.Take().left) > 0.02F;
        });
        const Seconds delay = Stopwatch::now() - *spoken;
        state.SetIterationTime(delay.count());
        total += delay;
    }
    state.counters["ms_beyond_232"] = 1000 * total.count() / state.iterations() - 232;
}
BENCHMARK(MicrophoneToSpeaker)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

/// One peer that talks to fifteen others and hears them all as 3D sounds: capture, codec, encryption,
/// sockets and mixer. The target is 5% of a core.
void FifteenConnections(benchmark::State& state) {
    const LogCapture quiet;
    RtcStack farSide(LoopbackOnly());
    std::list<RtcParty> parties;
    World world;
    Voices voices(world);
    voices.microphones.SetSignal(0, Tone(400));
    auto& microphone = AddMicrophone(world);

    std::vector<Ref<Voip::VoipAudioSourceOutput>> playbacks;
    for (int i = 0; i < 15; ++i) {
        RtcParty& party = parties.emplace_back(farSide);
        DirectCall call(microphone, /*polite=*/false);
        call.connection->GetTransform().SetPosition({i - 7, 0, 2});
        playbacks.emplace_back(call.connection->AudioSink())->PlaybackSource().spatialBlend = 1;
        RunUntil(world, [&] {
            call.SignalWith(party);
            return party.Is(RtcConnectionState::Connected);
        });
    }

    // The others say what the peer says, on a thread whose time is left out.
    microphone.OnAudioSourceEncodedSample.AddListener([&](std::uint32_t duration, ByteView encoded) {
        farSide.Run([&parties, duration, block = Bytes(encoded.begin(), encoded.end())] {
            for (RtcParty& party : parties) party->SendAudio(duration, block);
        });
    });
    RunUntil(world,
             [&] { return std::ranges::all_of(playbacks, [](const auto& voice) { return Hears(*voice, 400); }); });

    RtcStack& stack = world.Use<RtcStack>();
    const auto spentByPeer = [&] { return ProcessorTime(CLOCK_PROCESS_CPUTIME_ID) - ProcessorTime(farSide); };
    const auto start = Stopwatch::now();
    const Seconds peerBefore = spentByPeer();
    const Seconds stackBefore = ProcessorTime(stack);
    for (auto _ : state) {
        RunFor(world, 1s);
        voices.speaker.Take();
    }
    const Seconds elapsed = Stopwatch::now() - start;
    state.counters["percent_of_a_core"] = 100 * (spentByPeer() - peerBefore) / elapsed;
    state.counters["percent_in_the_stack"] = 100 * (ProcessorTime(stack) - stackBefore) / elapsed;
}
BENCHMARK(FifteenConnections)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Vorn::Testing
