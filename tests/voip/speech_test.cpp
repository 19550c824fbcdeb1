#include <numeric>
#include <set>
#include <sstream>

#include <sys/resource.h>

#include "support/audio/pulse_server.h"
#include "support/rooms/raw_peer.h"
#include "support/rooms/room_test.h"
#include "support/voip/voices.h"
#include "vorn/engine/audio/devices/audio_device.h"
#include "vorn/voip/voip_peer_connection_manager.h"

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
    // The listener hears the words, and the speaker does not.
    ASSERT_TRUE(WaitUntil(comesThrough, 3 * Patience)) << speaker.Output() << listener.Output();
    EXPECT_LT(Loudness(speakersDevices.Take().left), 0.001F) << "The speaker must not hear their own voice.";
}

/// The peers named in the lines of `text` that hold `part`, each as often as it is named.
std::multiset<std::string> NamedIn(const std::string& text, std::string_view part) {
    std::multiset<std::string> named;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const auto open = line.find('"');
        const auto close = open == std::string::npos ? open : line.find('"', open + 1);
        if (line.find(part) != std::string::npos && close != std::string::npos) {
            named.insert(line.substr(open + 1, close - open - 1));
        }
    }
    return named;
}

int CountOf(const std::string& text, std::string_view part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

TEST_F(SpeechTest, APeerAskedForMoreVoicesThanItCanHoldRefusesTheRestAndKeepsTheOthers) {
    using Rooms::RoomClient;
    using Voip::VoipPeerConnectionManager;
    const auto isConnected = [](const Voip::VoipPeerConnection* connection) {
        return connection && connection->GetPeerConnectionState() == Voip::PeerConnectionState::connected;
    };
    Voices voices(world, LoopbackOnly());
    PulseServer devices;
    const Guid room = Guid::New();
    // A voice peer in a room with Ann, its descriptors enough for some connections, and too few for the limit of them.
    const std::string descriptors = "110";
    ChildProcess crowded({VORN_VOICE_PEER, TcpAddress().send_to_port, room.ToString(), descriptors},
                         devices.ClientEnvironment());
    RoomClient& ann = AddPeer("Ann", voices.Speaking(Tone(400)));
    ann.Join(room);
    ASSERT_TRUE(StepUntil([&] { return ann.Peers().size() == 1; })) << crowded.Output();
    const std::shared_ptr<Rooms::IPeer> peer = ann.Peers().front();
    const auto annsConnection = [&] { return VoipPeerConnectionManager::GetPeerConnection(ann, peer->UUID()); };
    ASSERT_TRUE(StepUntil([&] { return isConnected(annsConnection()); })) << crowded.Output();

    // A hundred strangers each ask it for a connection. It runs short of descriptors on the way, and refuses those
    // past its limit, one line each, and goes on, still talking to Ann. How many it refuses depends on how soon the
    // connections that found no descriptors give their places back.
    constexpr int Askers = 100;
    const Messaging::ComponentId managerId =
        Messaging::ComponentIdExtensions::GetComponentId<VoipPeerConnectionManager>();
    std::vector<std::unique_ptr<RawPeer>> askers;
    for (int i = 0; i < Askers; ++i) {
        auto& asker = *askers.emplace_back(std::make_unique<RawPeer>(TcpAddress()));
        asker.Join(ann.Room());
        const VoipPeerConnectionManager::Message request{"RequestPeerConnection", Messaging::NetworkId::Unique(),
                                                         asker.record.uuid};
        asker.Write(Frame(peer->NetworkObjectId(), managerId, ToJson(request)));
    }
    const std::string refusal = "a peer keeps at most 64 voice connections";
    ASSERT_TRUE(WaitUntil([&] { return CountOf(crowded.Output(), "fewer than the 32 that are kept in reserve") > 0; }))
        << "The descriptors did not run short, and the test shows nothing.\n"
        << crowded.Output();
    Step(60);
    EXPECT_TRUE(crowded.IsRunning());
    EXPECT_TRUE(isConnected(annsConnection()));

    // Once the strangers are gone, a newcomer connects, and nobody more is refused.
    askers.clear();
    ASSERT_TRUE(StepUntil([&] { return ann.Peers().size() == 1; }));
    RoomClient& bob = AddPeer("Bob", voices.Speaking(Tone(700)));
    bob.Join(room);
    EXPECT_TRUE(StepUntil([&] { return isConnected(VoipPeerConnectionManager::GetPeerConnection(bob, peer->UUID())); }))
        << crowded.Output();
    EXPECT_TRUE(crowded.IsRunning());
    const auto refused = NamedIn(crowded.Output(), refusal);
    EXPECT_LE(refused.size(), Askers + 1 - VoipPeerConnectionManager::MostConnections);
    EXPECT_EQ(std::set(refused.begin(), refused.end()).size(), refused.size()) << "one line for each peer refused";
    EXPECT_FALSE(refused.contains(bob.Me().UUID())) << "a newcomer after the strangers is not refused";
}

}  // namespace
}  // namespace Vorn::Testing
