#include "vorn/rooms/room_server.h"

#include "support/networking/postbox.h"
#include "support/rooms/raw_peer.h"
#include "support/rooms/room_test.h"

namespace Vorn::Testing {
namespace {

using namespace Rooms;
using namespace Rooms::Messages;
using testing::ElementsAre;

class RoomServerTest : public RoomTest {
protected:
    RoomClient& AddLocalPeer() {
        return AddPeer("peer", [this](SceneObject& peer) {
            peer.Require<RoomClient>().servers = {local.ClientDefinition()};
            peer.AddChild("postbox").Add<Postbox>();
        });
    }

    RoomClient& AddMember() {
        RoomClient& peer = AddLocalPeer();
        CreateRoom(peer, "ignored");
        return peer;
    }

    static Postbox& PostboxOf(const RoomClient& peer) { return *peer.Object().FindInSubtree<Postbox>(); }

    RoomServer& local = AddObject("server").Add<RoomServer>([](RoomServer& added) {
        added.connection = {"127.0.0.1", "0"};
    });
};

TEST_F(RoomServerTest, EveryJoinEntersTheOneRoomAndSeesItAsItIsNow) {
    RoomClient& first = AddMember();
    first.Me().Set("name", "Ada");
    first.Room().Set("topic", "ships");
    ASSERT_TRUE(StepUntil([&] { return local.AvailableRooms().rooms.at(0)["topic"].has_value(); }));

    RoomClient& second = AddMember();
    EXPECT_EQ(second.Room().Name(), "Sample Room");
    EXPECT_EQ(second.Room()["topic"], "ships");
    ASSERT_EQ(second.Peers().size(), 1U);
    EXPECT_EQ((*second.Peers()[0])["name"], "Ada");

    PostboxOf(second).context.Send("hello");
    second.Object().DestroyNow();
    ASSERT_TRUE(StepUntil([&] { return !PostboxOf(first).received.empty() && first.Peers().empty(); }));
    EXPECT_THAT(PostboxOf(first).received, ElementsAre("hello"));
}

TEST_F(RoomServerTest, AClientOutsideTheRoomIsAnsweredButNotRelayed) {
    RoomClient &member = AddMember(), &outsider = AddLocalPeer();
    RoomList rooms;
    outsider.OnRoomsDiscovered.AddListener([&](const RoomList& found, auto&) { rooms = found; });
    Step();
    PostboxOf(outsider).context.Send("unheard");
    outsider.Ping();
    outsider.DiscoverRooms();
    ASSERT_TRUE(StepUntil([&] { return !rooms.empty(); }));
    EXPECT_EQ(outsider.SessionId(), "sampleroom");
    EXPECT_EQ(rooms[0]->UUID(), member.Room().UUID());

    PostboxOf(AddMember()).context.Send("heard");
    ASSERT_TRUE(StepUntil([&] { return !PostboxOf(member).received.empty(); }));
    EXPECT_THAT(PostboxOf(member).received, ElementsAre("heard"));
}

TEST_F(RoomServerTest, AClientSpeaksOnlyForItself) {
    RoomClient& victim = AddMember();
    RoomInfo defaced = local.AvailableRooms().rooms.at(0);
    defaced.name = "Defaced";
    RawPeer rogue(local.ClientDefinition());
    rogue.Request({"UpdateRoom", defaced});
    rogue.Join(victim.Room());
    defaced.uuid = "another room";
    rogue.Request({"UpdateRoom", defaced});
    rogue.Request({"UpdatePeer", PeerInfo{"someone else", rogue.record.networkId}});
    rogue.Request({"Join", JoinRequest{.peer = {"someone else"}}});
    rogue.Request({"Join", JoinRequest{.peer = {"borrower", victim.Me().NetworkObjectId()}}});
    rogue.Write(Frame(victim.Me().NetworkObjectId(), 1, ToJson(Message("UpdateRoom", defaced))));
    rogue.Write(Frame(RoomServerObjectId, 1, "{malformed") + std::string(4, '\0'));
    rogue.Write(Frame(Postbox::UsualId, PostboxOf(victim).context.componentId, "done"));

    ASSERT_TRUE(StepUntil([&] { return !PostboxOf(victim).received.empty(); }));
    EXPECT_EQ(victim.Room().Name(), "Sample Room");
    EXPECT_EQ(victim.Peers().size(), 1U);
    EXPECT_EQ(log.TakeErrors().size(), 1U);
    EXPECT_EQ(log.Count("refused a join: A peer with that network id is already in the room"), 1);

    const std::string closing = local.ClientDefinition().ToString() + " Closed.";
    local.DestroyNow();
    EXPECT_TRUE(WaitUntil([&] { return log.Count(closing) == 1; }));
}

TEST_F(RoomServerTest, APingIsAnsweredToItsIdAndARejoinShowsTheRoomWhatItChanged) {
    RoomClient& member = AddMember();
    RawPeer rogue(local.ClientDefinition());
    rogue.Join(member.Room());
    const Messaging::NetworkId pinger = Messaging::NetworkId::Unique();
    rogue.Request({"Ping", PingRequest{pinger}});
    std::optional<RawPeer::Answer> pong;
    ASSERT_TRUE(StepUntil([&] { return (pong = rogue.Take("Ping")).has_value(); }));
    EXPECT_EQ(pong->addressee, pinger);

    rogue.record.properties.Set("name", "Ada");
    rogue.Join(member.Room());
    EXPECT_TRUE(StepUntil([&] {
        const IPeer* peer = member.FindPeer(rogue.record.uuid);
        return peer && (*peer)["name"] == "Ada";
    }));
}

}  // namespace
}  // namespace Vorn::Testing
