/*
 * Drives the demo components on peers of a simulated world that moves forward only when a test
 * steps it. The benchmark test sends from one peer to another and compares the counts on both
 * sides. The lobby test brings peers in one by one and waits until they all see each other in the
 * expected room. Two shorter tests check what a component does at start-up when its surroundings
 * lack something or differ.
 */
#include "support/rooms/room_test.h"
#include "vorn/engine/core/system/application.h"
#include "vorn/logging/log_collector.h"
#include "vorn/networking/ids/guids.h"
#include "vorn/samples/objects/demos/lobby_service.h"
#include "vorn/samples/objects/demos/log_collector_creator.h"
#include "vorn/samples/objects/demos/throughput_benchmark.h"

namespace Vorn::Testing {
namespace {

using namespace Samples;
using Rooms::RoomClient;
using testing::ElementsAre;
using testing::HasSubstr;

using DemosTest = RoomTest;

TEST_F(DemosTest, TheBenchmarkCountsEveryMessageAndReportsTheCorruptOnes) {
    EXPECT_EQ(ThroughputBenchmark::FixedId, Messaging::NetworkId::Parse("a2a6-6b97-e7b6-6277"));
    RoomClient& ann = AddPeer("Ann");
    RoomClient& bob = AddPeer("Bob");
    auto& sender = ann.Object().Add<ThroughputBenchmark>();
    auto& receiver = bob.Object().Add<ThroughputBenchmark>();
    Gather({&ann, &bob});

    // The total is cumulative: after 25, a total of 28 sends three more messages, not 28.
    const auto sendUpTo = [&](int total) {
        sender.totalMessages = total;
        Step(5);
        Settle({&ann, &bob});
    };
    // Every message sent is counted.
    sender.run = true;
    sendUpTo(25);
    EXPECT_EQ(receiver.received, 25);
    EXPECT_FALSE(log.HasErrors());

    // Corrupt ones are counted too, and each is reported.
    sender.corrupt = true;
    sendUpTo(28);
    EXPECT_EQ(sender.sent, 28);
    EXPECT_EQ(receiver.received, 28);
    // One error for each of the 28 - 25 = 3 messages sent since corruption was switched on.
    EXPECT_EQ(log.TakeErrors(), std::vector<std::string>(3, "Message Corruption Detected"));

    // A message too short to check is refused, and so is a size too small to send, in one line.
    EXPECT_THROW(receiver.ProcessMessage(Messaging::ReferenceCountedSceneGraphMessage::Rent(31)), std::logic_error);
    sender.maxMessageSize = 34;
    // A total of 100 leaves 72 messages due, so an unchanged count shows that the size held them
    // back.
    sendUpTo(100);
    EXPECT_EQ(receiver.received, 28);
    EXPECT_THAT(log.TakeErrors(), ElementsAre(HasSubstr("maxMessageSize")));
}

TEST_F(DemosTest, TheLobbyWaitsForSixAndMovesThemOnToOneRoom) {
    const std::string lobby = LobbyService().LobbyRoom;
    std::vector<RoomClient*> peers;
    const auto arrive = [&] { peers.push_back(&AddPeer("Peer", [](SceneObject& peer) { peer.Add<LobbyService>(); })); };
    // Being in the room is not enough: with five peers, each must also list the four others.
    const auto allMeetIn = [&](const std::string& room) {
        return StepUntil([&] {
            return std::ranges::all_of(peers, [&](const RoomClient* peer) {
                return peer->Room().UUID() == room && peer->Peers().size() == peers.size() - 1;
            });
        });
    };

    for (int i = 0; i < 5; ++i) arrive();
    ASSERT_TRUE(allMeetIn(lobby));
    // Gives a premature move time to happen before the lobby is checked again.
    Settle({peers[0], peers[4]});
    ASSERT_TRUE(allMeetIn(lobby));

    arrive();
    Step();
    // The new room's id derives from the lobby's id and the network object id of the peer with the
    // smallest uuid, so the test can work it out beforehand.
    const RoomClient* first = std::ranges::min(peers, {}, [](const RoomClient* peer) { return peer->Me().UUID(); });
    const Guid expected = Guids::Generate(*Guid::Parse(lobby), first->Me().NetworkObjectId().ToString());
    EXPECT_TRUE(allMeetIn(expected.ToString()));
}

TEST_F(DemosTest, ALobbyWithoutARoomClientSaysSoOnce) {
    AddObject("Lobby").Add<LobbyService>();
    Step(3);
    EXPECT_THAT(log.TakeErrors(), ElementsAre(HasSubstr("needs a Vorn.Rooms.RoomClient")));
}

TEST(LogCollectorCreator, AddsACollectorOnlyOnADevelopersMachine) {
    for (const bool editor : {false, true}) {
        // Declared before the world, so it is destroyed after it and outlasts its teardown.
        const TempDirectory directory;
        World world({.dataDirectory = directory.Path(), .editor = editor});
        SceneObject& object = world.ActiveScene().AddObject("Logs");
        object.Add<LogCollectorCreator>();
        world.Step();
        world.Step();
        EXPECT_EQ(object.FindAll<Logging::LogCollector>().size(), editor ? 1U : 0U);
    }
}

}  // namespace
}  // namespace Vorn::Testing
