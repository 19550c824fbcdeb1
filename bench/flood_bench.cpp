// What a frame of the application's peer costs while another member of its room floods it: with room updates of the
// largest size that the server passes on, with updates that hold thousands of toys, or with tiny messages as fast as
// they go. The yardstick is the same peer in the same room, left in peace.

#include <atomic>
#include <cmath>
#include <thread>

#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include "apps/vorn/peer.h"
#include "apps/vorn/scenes/scenes.h"
#include "support/networking/postbox.h"
#include "support/process_usage.h"
#include "support/rooms/raw_peer.h"
#include "support/temp_directory.h"
#include "support/voip/voices.h"
#include "support/wait.h"
#include "vorn/engine/core/data/guid.h"
#include "vorn/engine/core/system/application.h"
#include "vorn/networking/routing/network_scene.h"
#include "vorn/rooms/room_client.h"
#include "vorn/server/standalone_server.h"

namespace Vorn {
namespace {

using namespace Rooms::Messages;
using std::chrono::steady_clock;

constexpr double Unlimited = INFINITY;

/// A frame longer than this misses the refresh of a 60 Hz display: it is counted as slow.
constexpr std::chrono::duration<double> SmoothFrame{1.0 / 60};

/// Adds the records of an update to the room's properties; `update` alternates between 0 and 1.
using Records = void (*)(Dictionaries::SerializableDictionary& properties, int update);

/// Records that name no template, each of which a peer may log once. Together they are just under the server's limit.
/// One changes each time, as a member who wants to be heard would have it.
void BadRecords(Dictionaries::SerializableDictionary& properties, int /*update*/) {
    for (int i = 0; i < 9'000; ++i) {
        properties.Set(fmt::format("SpawnedObject-{:08}", i),
                       fmt::format(R"({{"catalogueIndex":1000,"networkId":{{"a":7,"b":{}}}}})", i));
    }
    properties.Set("SpawnedObject-00000000", Guid::New().ToString());
}

/// Toys of the application's catalogue: 9,000 fireworks, of which a peer makes 1,000 and the rest wait for room under
/// its limit, and 1,000 each of the three balls. About 1.2 MiB.
void Toys(Dictionaries::SerializableDictionary& properties, int update, bool waitingChange) {
    const auto add = [&](int index, int template_, int b) {
        properties.Set(
            fmt::format("SpawnedObject-{:08}", index),
            fmt::format(R"({{"catalogueIndex":{},"networkId":{{"a":{},"b":{}}}}})", template_, index + 1, b));
    };
    int index = 0;
    for (int firework = 0; firework < 9'000; ++firework, ++index) {
        add(index, 0, firework >= 1'000 && waitingChange ? 1 + update : 1);
    }
    for (int ball = 1; ball <= 3; ++ball) {
        for (int i = 0; i < 1'000; ++i, ++index) add(index, ball, 1);
    }
}

/// As `Toys`, with the waiting records the same in every update, or each changed from the one before.
void ToysWaitingAsTheyAre(Dictionaries::SerializableDictionary& properties, int update) {
    Toys(properties, update, false);
}
void ToysWaitingChanged(Dictionaries::SerializableDictionary& properties, int update) {
    Toys(properties, update, true);
}

/// A member of `room` on a bare socket that sends its frames in turn, `perSecond` times a second, and reads and throws
/// away whatever it is sent, so that the server never drops it as a slow reader.
class Member {
public:
    Member(const Networking::ConnectionDefinition& server, const Rooms::IRoom& room)
        : socket(Networking::Socket::Connect(Networking::IpEndpoint::Resolve(server.send_to_ip, server.send_to_port),
                                             giveUp)) {
        Write(Testing::Frame(
            {Types::Join,
             JoinRequest{.uuid = room.UUID(), .peer = {Guid::New().ToString(), Messaging::NetworkId::Unique()}}}));
        reader = std::thread(&Member::Drain, this);
    }

    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;

    ~Member() {
        giveUp.Interrupt();
        if (writer.joinable()) writer.join();
        reader.join();
    }

    /// Starts sending. `next` gives each frame, by its count from 0.
    void Send(double perSecond, std::function<std::string(std::int64_t)> next) {
        writer = std::thread(&Member::Flood, this, perSecond, std::move(next));
    }

private:
    void Write(std::string_view bytes) {
        while (!bytes.empty()) {
            const iovec piece{const_cast<char*>(bytes.data()), bytes.size()};
            bytes.remove_prefix(socket.Send({&piece, 1}, giveUp));
        }
    }

    void Flood(double perSecond, const std::function<std::string(std::int64_t)>& next) try {
        const auto period = std::chrono::duration_cast<steady_clock::duration>(
            std::chrono::duration<double>(perSecond == Unlimited ? 0 : 1 / perSecond));
        for (auto [at, count] = std::pair{steady_clock::now(), std::int64_t{0}}; !giveUp.IsInterrupted();
             at += period) {
            if (perSecond != Unlimited) std::this_thread::sleep_until(at);
            Write(next(count++));
        }
    } catch (const Networking::Interrupted&) {
    }

    void Drain() try {
        std::array<std::uint8_t, 64 << 10> buffer{};
        while (!socket.Receive(buffer, giveUp).empty()) {
        }
    } catch (const Networking::Interrupted&) {
    }

    Networking::Interrupter giveUp;
    Networking::Socket socket;
    std::thread reader;
    std::thread writer;
};

/// Two updates of the whole room, with the records added.
std::array<std::string, 2> RoomUpdates(const Rooms::IRoom& room, Records records) {
    RoomInfo update;
    update.name = room.Name();
    update.uuid = room.UUID();
    update.joincode = room.JoinCode();
    update.publish = room.Publish();
    for (const auto& [key, value] : room) update.properties.Set(key, value);
    std::array<std::string, 2> frames;
    for (int i = 0; i < std::ssize(frames); ++i) {
        records(update.properties, i);
        frames[i] = Testing::Frame({Types::UpdateRoom, update});
    }
    return frames;
}

/// The application's peer, without a window, in a room of its own on a real server over loopback.
class Peer {
public:
    Peer() {
        voices.microphones.SetSignal(0, Testing::Tone(400));
        for (SceneDefinition& scene : App::AllScenes()) world.RegisterScene(std::move(scene));
        SceneObject& peer =
            App::AddPeer(world.ActiveScene(), {.server = server.Addresses().front(), .room = Guid::New().ToString()});
        router = peer.Require<Messaging::NetworkScene>();
        client = peer.Require<Rooms::RoomClient>();
        client->OnRoomUpdated.AddListener([this](Rooms::IRoom&) { ++updates; });
        if (!StepUntil([&] { return client->JoinedRoom(); })) throw std::runtime_error("The peer never joined.");
    }

    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;
    ~Peer() { router->Dispose(); }  // Before the server goes, which the client would report.

    void Step() {
        world.Step();
        voices.speaker.Take();
    }

    /// Steps until `done` holds, and tells whether it did in time.
    bool StepUntil(const std::function<bool()>& done) {
        return Testing::WaitUntil([&] {
            Step();
            return done();
        });
    }

    Server::StandaloneServer server{{.tcp = {"127.0.0.1:0"}}};
    Testing::TempDirectory folder;
    World world{{.dataDirectory = folder.Path()}};
    Testing::Voices voices{world};
    Ref<Messaging::NetworkScene> router;
    Ref<Rooms::RoomClient> client;
    std::int64_t updates = 0;  ///< Of the room, as the peer has received them.
};

/// Counts the warnings and errors that are logged while it lasts, on any thread, and prints nothing.
class LogCount {
public:
    LogCount()
        : before(Log::SetSink([this](Log::Level level, std::string_view) {
              if (level >= Log::Level::Warning) ++lines;
          })) {}
    LogCount(const LogCount&) = delete;
    LogCount& operator=(const LogCount&) = delete;
    ~LogCount() { Log::SetSink(before); }

    std::atomic<std::int64_t> lines = 0;

private:
    Log::Sink before;
};

/// Whether frames follow one another at once, or at most 60 a second, as a display would show them.
enum class Pace : std::uint8_t { AsFastAsTheyGo, Display };

/// Frames of the peer as a member floods it with room updates `perSecond` times a second with those records, or not at
/// all for 0.
void Frame(benchmark::State& state, double perSecond, Records records, Pace pace = Pace::AsFastAsTheyGo) {
    const LogCount log;
    Peer peer;
    std::optional<Member> flooder;
    std::size_t updateSize = 0;
    if (perSecond > 0) {
        flooder.emplace(peer.server.Addresses().front(), peer.client->Room());
        const auto frames = RoomUpdates(peer.client->Room(), records);
        updateSize = frames.front().size();
        flooder->Send(perSecond, [frames](std::int64_t count) { return frames[count % frames.size()]; });
        // Past the first updates, which bring the records and their one complaint each.
        if (!peer.StepUntil([&] { return peer.updates >= 3; })) state.SkipWithError("No update came.");
    }
    const std::int64_t updatesBefore = peer.updates, linesBefore = log.lines;
    std::chrono::duration<double> longest{}, handling{};  // The latter in the frames that took an update.
    std::int64_t slow = 0;
    auto next = steady_clock::now();
    for ([[maybe_unused]] auto _ : state) {
        if (pace == Pace::Display) {
            std::this_thread::sleep_until(next);
            next =
                std::max(next + std::chrono::duration_cast<steady_clock::duration>(SmoothFrame), steady_clock::now());
        }
        const auto start = steady_clock::now();
        const std::int64_t updates = peer.updates;
        peer.Step();
        const std::chrono::duration<double> length = steady_clock::now() - start;
        longest = std::max(longest, length);
        slow += length > SmoothFrame;
        if (peer.updates > updates) handling += length;
    }
    if (!peer.client->JoinedRoom()) state.SkipWithError("The peer is no longer in the room.");

    state.SetItemsProcessed(state.iterations());  // Frames, and so frames a second.
    state.counters["updates"] =
        benchmark::Counter(static_cast<double>(peer.updates - updatesBefore), benchmark::Counter::kIsRate);
    state.counters["log_lines"] =
        benchmark::Counter(static_cast<double>(log.lines - linesBefore), benchmark::Counter::kIsRate);
    state.counters["longest_ms"] = longest.count() * 1e3;
    if (peer.updates > updatesBefore) {
        state.counters["ms_an_update"] = handling.count() * 1e3 / static_cast<double>(peer.updates - updatesBefore);
    }
    state.counters["slow_frames"] = static_cast<double>(slow);
    state.counters["resident_MiB"] = static_cast<double>(Testing::ProcessUsage::Of().residentBytes) / (1 << 20);
    if (flooder) state.counters["update_KiB"] = static_cast<double>(updateSize) / 1024;
}

/// The peer's frames at 72 Hz, as a headset would run them, while a member sends it 24-byte messages as fast as they
/// go, 4,096 to a write, (or nobody does, for the yardstick), with `standing` network objects in its scene, and an
/// honest member sends a message to one of them ten times a second. The frames a second, the growth of the peer's
/// memory, and how long the honest member's messages took, at the most.
void Flood(benchmark::State& state, bool flood, int standing) {
    constexpr std::chrono::duration<double> Period{1.0 / 72};
    const LogCount log;
    Peer peer;
    for (int i = 0; i < standing; ++i) {
        peer.world.ActiveScene().AddObject("standing").Add<Testing::Postbox>().id = Messaging::NetworkId::Unique();
    }
    std::chrono::duration<double> longestWait{};
    std::int64_t heard = 0;
    auto& honestBox = peer.world.ActiveScene().AddObject("honest").Add<Testing::Postbox>();
    honestBox.id = Messaging::NetworkId::Unique();
    honestBox.onMessage = [&] {
        const auto sent = steady_clock::time_point(steady_clock::duration(std::stoll(honestBox.received.back())));
        longestWait = std::max<std::chrono::duration<double>>(longestWait, steady_clock::now() - sent);
        honestBox.received.clear();
        ++heard;
    };
    peer.Step();
    const std::size_t residentBefore = Testing::ProcessUsage::Of().residentBytes;

    const auto server = peer.server.Addresses().front();
    std::optional<Member> flooder;
    if (flood) {
        flooder.emplace(server, peer.client->Room());
        std::string tiny;
        for (int i = 0; i < 4096; ++i) tiny += Testing::Frame(Messaging::NetworkId::Unique(), 1, std::string(14, 'x'));
        flooder->Send(Unlimited, [tiny](std::int64_t) { return tiny; });
    }
    Member honest(server, peer.client->Room());
    honest.Send(10, [id = honestBox.id](std::int64_t) {
        return Testing::Frame(id, Messaging::NetworkScene::GetComponentId<Testing::Postbox>(),
                              std::to_string(steady_clock::now().time_since_epoch().count()));
    });

    auto due = steady_clock::now();
    for ([[maybe_unused]] auto _ : state) {
        peer.Step();
        due = std::max(due + std::chrono::duration_cast<steady_clock::duration>(Period), steady_clock::now());
        std::this_thread::sleep_until(due);
    }
    if (!peer.client->JoinedRoom()) state.SkipWithError("The peer is no longer in the room.");

    state.SetItemsProcessed(state.iterations());
    state.counters["honest_heard"] = static_cast<double>(heard);
    state.counters["honest_longest_ms"] = longestWait.count() * 1e3;
    state.counters["memory_growth_MiB"] =
        (static_cast<double>(Testing::ProcessUsage::Of().residentBytes) - static_cast<double>(residentBefore)) /
        (1 << 20);
    state.counters["log_lines"] = benchmark::Counter(static_cast<double>(log.lines), benchmark::Counter::kIsRate);
}

void Settings(benchmark::internal::Benchmark* run) {
    run->UseRealTime()->MinTime(3)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(Frame, InPeace, 0.0, BadRecords)->Apply(Settings);
BENCHMARK_CAPTURE(Frame, TenUpdatesASecond, 10.0, BadRecords)->Apply(Settings);
BENCHMARK_CAPTURE(Frame, UpdatesAsFastAsTheyGo, Unlimited, BadRecords)->Apply(Settings);
// Of the toys that the peer's limit holds back, the records that wait for room cost only when they change; frames a
// second as a 60 Hz display shows them.
BENCHMARK_CAPTURE(Frame, ToysTenUpdatesASecond, 10.0, ToysWaitingAsTheyAre, Pace::Display)->Apply(Settings);
BENCHMARK_CAPTURE(Frame, ToysTenUpdatesASecondWaitingChanged, 10.0, ToysWaitingChanged, Pace::Display)->Apply(Settings);
BENCHMARK_CAPTURE(Flood, InPeace, false, 0)->Apply(Settings);
BENCHMARK_CAPTURE(Flood, TinyMessages, true, 0)->Apply(Settings);
BENCHMARK_CAPTURE(Flood, InPeaceAmong4000Objects, false, 4000)->Apply(Settings);
BENCHMARK_CAPTURE(Flood, TinyMessagesAmong4000Objects, true, 4000)->Apply(Settings);

}  // namespace
}  // namespace Vorn
