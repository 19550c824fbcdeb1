#include <list>
#include <tuple>

#include <fmt/core.h>
#include <sys/resource.h>

#include "support/child_process.h"
#include "support/process_usage.h"
#include "support/rooms/raw_peer.h"
#include "support/rooms/room_test.h"
#include "vorn/xr/notifications/player_notifications.h"

namespace Vorn::Testing {
namespace {

using Rooms::RoomClient;
using namespace Rooms::Messages;
using testing::HasSubstr;
using namespace std::string_literals;

class ServerProgramTest : public RoomTest {
protected:
    /// `limits` is a shell command that runs first.
    void Launch(std::vector<std::string> arguments = {}, const std::string& limits = "true") {
        arguments.insert(arguments.begin(),
                         {"sh", "-c", limits + R"( && exec "$0" "$@")", VORN_SERVER_PROGRAM, "--tcp", "127.0.0.1:0"});
        program.emplace(arguments);
        address = {.send_to_ip = "127.0.0.1", .send_to_port = program->AwaitLine("Listening on tcp://127.0.0.1:")};
    }

    RoomClient& AddClient() {
        return AddPeer("peer", [this](SceneObject& peer) { peer.Require<RoomClient>().servers = {address}; });
    }

    void TearDown() override {
        if (!program) return;
        for (auto* router : world.ActiveScene().FindAll<Messaging::NetworkScene>()) router->Dispose();
        program->Signal(ending);
        EXPECT_EQ(program->Wait(), 0) << program->Output();
    }

    std::optional<ChildProcess> program;
    Networking::ConnectionDefinition address;
    int ending = SIGTERM;
};

TEST_F(ServerProgramTest, AnOutputThatNobodyReadsHoldsUpNoRoom) {
    // Its log goes into a pipe that is never read, which is full after 64 KiB.
    Launch({},
           fmt::format(R"(mkfifo "{0}" && (sleep 600 <"{0}" &) && exec 2>"{0}")", (dataDirectory / "log").string()));
    RoomClient &host = AddClient(), &guest = AddClient();
    Gather({&host, &guest});

    // Strangers make far more lines than the pipe holds, while the two members go on meeting the server.
    std::list<RawPeer> strangers;
    for (int i = 0; i < 150; ++i) {
        std::string requests;
        for (int j = 0; j < 20; ++j) requests += Frame({Type<PingRequest>{"Unknown"}, PingRequest{}});
        strangers.emplace_back(address).Write(requests);
    }
    for (int round = 0; round < 3; ++round) Settle({&host, &guest});
    host.Leave();
    Settle({&host, &guest});
    EXPECT_TRUE(guest.Peers().empty());
}

TEST_F(ServerProgramTest, NamesCannotTurnALogLineAround) {
    Launch();
    RawPeer peer(address);
    peer.Request({Types::Join, JoinRequest{.name = "\u202Eevil\u2066\u200B", .peer = peer.record}});
    EXPECT_EQ(program->AwaitLine(" joined room \""), "\uFFFDevil\uFFFD\uFFFD\" (1 there)");
}

TEST_F(ServerProgramTest, ARoomWithoutANameIsLoggedByItsUuidAndCode) {
    Launch();
    RawPeer peer(address);
    const std::string uuid = Guid::New().ToString();
    peer.Request({Types::Join, JoinRequest{.uuid = uuid, .peer = peer.record}});
    EXPECT_THAT(program->AwaitLine(" joined room "),
                testing::MatchesRegex(uuid + R"( \(code [a-z0-9]{6}\) \(1 there\))"));
}

TEST_F(ServerProgramTest, NewRoomsGetTheIceServersWhichAreNeverLogged) {
    const std::string json =
        R"({"servers":[{"uri":"stun:example.org"},{"uri":"turn:example.org","username":"vorn","password":"hunter2"}]})";
    WriteFile(dataDirectory / "ice.json", json + "\n");
    Launch({"--ice-servers", dataDirectory / "ice.json"});
    ending = SIGINT;
    RoomClient& peer = AddClient();
    CreateRoom(peer, "Study");
    EXPECT_EQ(peer.Room()["ice-servers"], json);
    peer.Leave();
    Settle({&peer});  // The server has handled the leaving, and logged it.
    EXPECT_THAT(program->Output(),
                testing::AllOf(HasSubstr("joined room \"Study\""), HasSubstr("left room \"Study\""),
                               testing::Not(HasSubstr("hunter2")), testing::Not(HasSubstr("Every peer will skip"))));
}

TEST_F(ServerProgramTest, EachIceServerThatNoPeerCanUseIsNamedOnceWithoutItsCredentials) {
    WriteFile(dataDirectory / "ice.json", R"({"stun":"example.org","servers":[
        {"uri":"stun:example.org"},
        {"url":"stun:example.org"},
        {"uri":"stuns:example.org"},
        {"uri":"turns:example.org","username":"alice","password":"hunter2"},
        {"uri":"turn:example.org","username":"alice"},
        {"uri":"turn:example.org","password":"hunter2"},
        {"uri":"turn:alice:hunter2@example.org?credential=hunter2"},
        {"uri":"stun:example.net"},
        {"uri":"turn:example.org?transport=tcp","username":"alice","password":"hunter2"},
        {"uri":"stun:example.org:99999"}]})");
    Launch({"--ice-servers", dataDirectory / "ice.json"});
    // Rooms made later do not repeat it.
    CreateRoom(AddClient());
    CreateRoom(AddClient());

    const std::string output = program->Output();
    const std::string noCredentials = "a relay needs a user name and a password.\n";
    for (const auto& [index, uri, reason] : std::vector<std::tuple<int, std::string, std::string>>{
             {1, "", "it has no \"uri\".\n"},
             {2, "stuns:example.org", "stuns: servers are not supported, only stun: and turn:.\n"},
             {3, "turns:example.org", "turns: servers are not supported, only stun: and turn:.\n"},
             {4, "turn:example.org", noCredentials},
             {5, "turn:example.org", noCredentials},
             {6, "@example.org", "it holds credentials in front of its host.\n"},
             {7, "stun:example.net", "only one STUN server is asked.\n"},
             {9, "stun:example.org:99999", "its port is not a number from 1 to 65535.\n"}}) {
        const auto line = fmt::format("Every peer will skip servers[{}] of {} (\"{}\"): {}", index,
                                      (dataDirectory / "ice.json").string(), uri, reason);
        EXPECT_EQ(CountOf(output, line), 1) << line << output;
    }
    EXPECT_EQ(CountOf(output, "Every peer will skip"), 8);
    // A key that nothing reads is named, with those that are.
    EXPECT_EQ(CountOf(output, fmt::format("{} has \"stun\", which nothing reads: the keys are \"servers\".\n",
                                          (dataDirectory / "ice.json").string())),
              1)
        << output;
    EXPECT_EQ(CountOf(output, fmt::format("servers[1] of {} has \"url\", which nothing reads: the keys are \"uri\", "
                                          "\"username\", \"password\".\n",
                                          (dataDirectory / "ice.json").string())),
              1)
        << output;
    EXPECT_THAT(output, testing::AllOf(testing::Not(HasSubstr("alice")), testing::Not(HasSubstr("hunter2"))));
}

TEST_F(ServerProgramTest, WhatKeepsItFromStartingIsOneSentenceThatNamesIt) {
    const std::string taken = "127.0.0.1:" + TcpAddress().send_to_port;
    WriteFile(dataDirectory / "bad.json", R"({"servers":"hunter2"})");
    WriteFile(dataDirectory / "comma.json", "{\"servers\":[\n  {\"uri\":\"stun:example.org\"},\n]}");
    const std::string missing = dataDirectory / "missing.json", leaveOut = "--ice-servers may be left out";
    for (const auto& [flag, value, reason] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"--ws", taken, "in use"},
             {"--tcp", "7420", ""},
             {"--ice-servers", missing, "Cannot read " + missing + ": No such file or directory. " + leaveOut},
             {"--ice-servers", dataDirectory.Path(), "Is a directory. " + leaveOut},
             {"--ice-servers", dataDirectory / "bad.json", "expected a list"},
             {"--ice-servers", dataDirectory / "comma.json", "at line 3, column 1: syntax error"},
             {"--frame", "120", "not expected: 120 --frame. vorn-server --help lists the flags"}}) {
        ChildProcess failing({VORN_SERVER_PROGRAM, "--tcp", "127.0.0.1:0", flag, value});
        EXPECT_EQ(failing.Wait(), 1) << flag;
        EXPECT_THAT(failing.Output(),
                    testing::AllOf(HasSubstr(value), HasSubstr(reason), testing::MatchesRegex("[^\n]*\\.\n"),
                                   testing::Not(HasSubstr("hunter2"))));
    }
}

TEST_F(ServerProgramTest, AStoppedServerShowsANoticeAndAnotherSessionEndsTheStay) {
    std::shared_ptr<XR::Notifications::Notification> notice;
    XR::Notifications::PlayerNotifications::OnNotification().AddListener([&](const auto& shown) { notice = shown; });
    Launch();
    RoomClient& peer = AddClient();
    CreateRoom(peer);

    // Stopped past the heartbeat's patience, the server is shown as lost; going on, it is found again, room and all.
    program->Signal(SIGSTOP);
    Step(3, 6s);
    ASSERT_TRUE(notice);
    program->Signal(SIGCONT);
    ASSERT_TRUE(StepUntil([&] { return notice->Deleted(); }));
    EXPECT_TRUE(peer.JoinedRoom());

    // A second session of the client ends its stay in the room.
    peer.Connect(TcpAddress());
    peer.Ping();
    EXPECT_TRUE(StepUntil([&] { return !peer.JoinedRoom(); }));
}

TEST_F(ServerProgramTest, MemoryFollowsTheBytesThatCameAndNotTheLengthAnnounced) {
    Launch();
    RoomClient& peer = AddClient();
    CreateRoom(peer);
    const std::int64_t before = ProcessUsage::Of(program->Id()).residentBytes;
    // A hundred rogues each announce 16 MiB and send a few bytes: the server holds only what came.
    std::list<RawPeer> rogues;
    for (int i = 0; i < 100; ++i) rogues.emplace_back(address).Write(std::string_view("\0\0\0\1 and no more", 16));
    CreateRoom(AddClient());
    EXPECT_LT(ProcessUsage::Of(program->Id()).residentBytes - before, 16 << 20);
}

#ifdef VORN_ALLOCATIONS_CAN_FAIL
int CountOf(const std::string& text, std::string_view part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST_F(ServerProgramTest, AnnouncedLengthsTakeNoMemoryAndRunningOutCostsOnlyTheConnectionThatGrew) {
    Launch();
    RoomClient& early = AddClient();
    CreateRoom(early);
    const rlimit limit = {.rlim_cur = static_cast<rlim_t>(ProcessUsage::Of(program->Id()).mappedBytes + (8 << 20)),
                          .rlim_max = RLIM_INFINITY};
    ASSERT_EQ(prlimit(program->Id(), RLIMIT_AS, &limit, nullptr), 0);

    // Forty each ping and announce 16 MiB in one write, and send five bytes of it: the answer to the ping shows that
    // the server holds them, and none runs out of memory.
    std::list<RawPeer> announcers;
    for (int i = 0; i < 40; ++i) {
        RawPeer& announcer = announcers.emplace_back(address);
        announcer.Write(Frame({Types::Ping, PingRequest{announcer.record.networkId}}) + "\0\0\0\1hello"s);
        ASSERT_TRUE(WaitUntil([&] { return announcer.Take(Types::PingAnswer).has_value(); })) << program->Output();
    }
    EXPECT_EQ(CountOf(program->Output(), "dropped"), 0) << program->Output();

    // Five that send most of such a message take more than the server may map: each that runs out costs only its
    // connection and one line.
    std::list<RawPeer> growers;
    for (int i = 0; i < 5; ++i) {
        try {
            growers.emplace_back(address).Write("\0\0\0\1"s + std::string(15 << 20, 'g'));
        } catch (const std::exception&) {  // The server has closed the connection.
        }
    }
    ASSERT_TRUE(WaitUntil([&] { return CountOf(program->Output(), "no memory") >= 1; })) << program->Output();
    Join(AddClient(), early);
    const std::string output = program->Output();
    EXPECT_EQ(CountOf(output, ": dropped, since there was no memory for the rest of its message"),
              CountOf(output, "dropped"));
    EXPECT_EQ(CountOf(output, "bad_alloc"), 0);
}
#endif

TEST_F(ServerProgramTest, WhenDescriptorsRunShortTheConnectionsIdleLongestInNoRoomMakeWay) {
    Launch({}, "ulimit -n 32");
    RoomClient& early = AddClient();
    CreateRoom(early);

    // A sanitizer needs a pipe to check a type for the first time, so one peer comes and goes while there still is one.
    RoomClient& passerBy = AddClient();
    Join(passerBy, early);
    passerBy.Object().DestroyNow();
    ASSERT_TRUE(StepUntil([&] { return early.Peers().empty(); }));

    // A crowd of more than the descriptors allow, which says nothing and joins no room: the oldest of them make way for
    // the newest, the server says so in one line a sweep, uses next to no time once they have come, and a newcomer
    // gets in while the crowd is still there. The member in a room never goes.
    std::list<RawPeer> crowd;
    for (int i = 0; i < 40; ++i) crowd.emplace_back(address);
    program->AwaitLine("Descriptors ran short: closed the connections idle longest in no room: ");
    Settle({&early});

    const auto before = ProcessUsage::Of(program->Id()).processorTime;
    std::this_thread::sleep_for(500ms);
    EXPECT_LT(ProcessUsage::Of(program->Id()).processorTime - before, 100ms);
    Join(AddClient(), early);
    EXPECT_TRUE(early.JoinedRoom());
}

}  // namespace
}  // namespace Vorn::Testing
