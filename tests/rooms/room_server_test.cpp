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
    rogue.Request({Types::UpdateRoom, defaced});
    rogue.Join(victim.Room());
    defaced.uuid = "another room";
    rogue.Request({Types::UpdateRoom, defaced});
    rogue.Request({Types::UpdatePeer, PeerInfo{"someone else", rogue.record.networkId}});
    rogue.Request({Types::Join, JoinRequest{.peer = {"someone else"}}});
    rogue.Request({Types::Join, JoinRequest{.peer = {"borrower", victim.Me().NetworkObjectId()}}});
    rogue.Write(Frame(victim.Me().NetworkObjectId(), 1, ToJson(Message(Types::UpdateRoom, defaced))));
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
    rogue.Request({Types::Ping, PingRequest{pinger}});
    std::optional<RawPeer::Answer<PingResponse>> pong;
    ASSERT_TRUE(StepUntil([&] { return (pong = rogue.Take(Types::PingAnswer)).has_value(); }));
    EXPECT_EQ(pong->addressee, pinger);

    rogue.record.properties.Set("name", "Ada");
    rogue.Join(member.Room());
    EXPECT_TRUE(StepUntil([&] {
        const IPeer* peer = member.FindPeer(rogue.record.uuid);
        return peer && (*peer)["name"] == "Ada";
    }));
}

/// The same rules, in the in-process server and in the stand-alone one.
class BothServersTest : public RoomTest, public testing::WithParamInterface<bool> {
protected:
    Networking::ConnectionDefinition Address() {
        if (!GetParam()) return TcpAddress();
        if (!local) {
            local = &AddObject("server").Add<RoomServer>([](RoomServer& added) {
                added.connection = {"127.0.0.1", "0"};
            });
        }
        return local->ClientDefinition();
    }

    template <class Record>
    RawPeer::Answer<Record> Await(RawPeer& peer, Type<Record> type) {
        std::optional<RawPeer::Answer<Record>> answer;
        EXPECT_TRUE(StepUntil([&] { return (answer = peer.Take(type)).has_value(); })) << type.name;
        return answer.value();
    }

    RoomServer* local = nullptr;
};

INSTANTIATE_TEST_SUITE_P(, BothServersTest, testing::Bool(),
                         [](auto test) { return test.param ? "InProcess" : "Standalone"; });

TEST_P(BothServersTest, ARefusedJoinIsAnsweredAtItsIdAndChangesNothing) {
    RawPeer member(Address()), newcomer(Address());
    member.Request({Types::Join, JoinRequest{.name = "Room", .peer = member.record}});
    const std::string room = Await(member, Types::SetRoom).args.room.uuid;
    const PeerInfo own = member.record;

    // Joining its own room again as another peer, or a newcomer under the member's network id, is rejected; the
    // rejection goes to the id that the join named.
    const PeerInfo otherUuid{"another", own.networkId}, otherId{own.uuid, Messaging::NetworkId::Unique()};
    const std::pair<RawPeer*, PeerInfo> joins[] = {{&member, otherUuid}, {&member, otherId}, {&newcomer, otherUuid}};
    for (const auto& [joiner, record] : joins) {
        joiner->Request({Types::Join, JoinRequest{.uuid = room, .peer = record}});
        const auto rejected = Await(*joiner, Types::Rejected);
        EXPECT_EQ(rejected.addressee, record.networkId);
        EXPECT_EQ(rejected.args.joinArgs.peer, record);
    }
    EXPECT_EQ(log.Count("refused a join: "), 3);
    EXPECT_EQ(log.Count("A member can join its own room again only under its own uuid and network id."), 2);

    // A ping's answer goes to the ping's id, and every other answer still to the member's record.
    const Messaging::NetworkId pinger = Messaging::NetworkId::Unique();
    member.Request({Types::Ping, PingRequest{pinger}});
    member.Request({Types::DiscoverRooms, DiscoverRoomsRequest{}});
    EXPECT_EQ(Await(member, Types::PingAnswer).addressee, pinger);
    EXPECT_EQ(Await(member, Types::Rooms).addressee, own.networkId);

    // The room holds the member as it was.
    newcomer.Request({Types::Join, JoinRequest{.uuid = room, .peer = newcomer.record}});
    const SetRoom state = Await(newcomer, Types::SetRoom).args;
    ASSERT_EQ(state.peers.size(), 2U);
    EXPECT_TRUE(state.peers[0] == own);
}

}  // namespace
}  // namespace Vorn::Testing
