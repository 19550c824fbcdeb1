#include "vorn/rooms/room_client.h"

#include "support/world_test.h"
#include "vorn/rooms/join_room.h"
#include "vorn/rooms/protocol/messages.h"
#include "vorn/xr/notifications/player_notifications.h"

namespace Vorn::Testing {
namespace {

using namespace Rooms;
using namespace Rooms::Messages;
using Messaging::ReferenceCountedSceneGraphMessage;
using testing::ElementsAre;
using testing::IsEmpty;
using XR::Notifications::Notification;

/// Keeps the requests that a client sends.
struct Tap final : Networking::INetworkConnection {
    Networking::MessageHandle Receive() override { return {}; }
    void Send(Networking::MessageHandle message) override {
        EXPECT_EQ(ToHex(message->Data().first(10)), "00000000010000000100");
        requests.push_back(ReferenceCountedSceneGraphMessage(message).FromJson<Message>());
    }
    void Dispose() override {}

    std::vector<Message> requests;
};

PeerInfo Peer(std::string uuid, std::vector<Dictionaries::SerializableDictionary::Pair> properties = {}) {
    return {std::move(uuid), {}, Dictionaries::SerializableDictionary(properties)};
}

/// The test plays the server, for the orders and oddities that a real one does not produce on request.
class RoomClientTest : public WorldTest {
protected:
    RoomClientTest() {
        const auto note = [this](std::string what) {
            return [this, what](IPeer& peer) { events.push_back(what + peer.UUID()); };
        };
        client.OnPeerAdded.AddListener(note("added "));
        client.OnPeerUpdated.AddListener(note("updated "), Replay::No);
        client.OnPeerRemoved.AddListener(note("removed "));
        client.OnJoinedRoom.AddListener([this](IRoom&) { events.push_back("joined"); });
        client.OnRoomUpdated.AddListener([this](IRoom&) { events.push_back("room"); });
        client.Object().Require<Messaging::NetworkScene>().AddConnection(tap);
        Step();
    }

    std::vector<std::string> Answer(const Message& answer) {
        events.clear();
        client.ProcessMessage(ReferenceCountedSceneGraphMessage::Rent(ToJson(answer)));
        return events;
    }

    std::vector<std::string> SentInFrame(std::chrono::nanoseconds length = 0ms) {
        tap->requests.clear();
        Step(1, length);
        std::vector<std::string> types;
        for (const Message& request : tap->requests) types.push_back(request.type);
        return types;
    }

    std::vector<std::string> events;
    std::shared_ptr<Tap> tap = std::make_shared<Tap>();
    RoomClient& client = AddObject("peer", [](SceneObject& peer) {
                             peer.Add<Messaging::NetworkScene>();
                             peer.Add<RoomClient>();
                         }).Require<RoomClient>();
};

TEST_F(RoomClientTest, ARoomsPeersAreReconciledBeforeTheJoinIsAnnounced) {
    Answer({Types::SetRoom, SetRoom{.peers = {Peer("same", {{"k", "1"}}), Peer("changed", {{"k", "1"}, {"kept", "1"}}),
                                              Peer("gone")}}});
    const auto gone = client.FindPeer("gone")->shared_from_this();

    const SetRoom next{.peers = {Peer("new"), Peer(client.Me().UUID(), {{"k", "1"}}), Peer("same", {{"k", "1"}}),
                                 Peer("changed", {{"k", ""}})}};
    EXPECT_THAT(Answer({Types::SetRoom, next}),
                ElementsAre("removed gone", "added new", "updated changed", "joined", "room"));
    EXPECT_FALSE(client.Me()["k"]);
    EXPECT_FALSE((*client.FindPeer("changed"))["k"]);
    EXPECT_EQ((*client.FindPeer("changed"))["kept"], "1");
    EXPECT_EQ(gone->UUID(), "gone");

    EXPECT_THROW(Answer({Types::RemovedPeer, Peer("gone")}), std::out_of_range);
    EXPECT_THAT(Answer({Type<PeerInfo>{"Unheard of"}, Peer("x")}), IsEmpty());
    EXPECT_EQ(client.Peers().size(), 3U);
}

TEST_F(RoomClientTest, ChangesTravelAtTheNextFrameOrWithAJoin) {
    client.Me().Set("name", "Ada");
    client.Join("code");
    EXPECT_THAT(SentInFrame(), ElementsAre(Types::Join.name));
    EXPECT_EQ(tap->requests[0].As(Types::Join).value().peer.properties["name"], "Ada");
    EXPECT_THAT(events, IsEmpty());

    client.Me().Set("name", "Grace");
    client.Room().Set("topic", "ships");
    EXPECT_THAT(SentInFrame(), ElementsAre(Types::UpdatePeer.name, Types::UpdateRoom.name));
    EXPECT_THAT(events, ElementsAre("updated " + client.Me().UUID()));

    client.Room().Set("topic", "overtaken");
    EXPECT_THAT(Answer({Types::UpdateRoom, RoomInfo{}}), ElementsAre("room"));
    EXPECT_THAT(SentInFrame(), IsEmpty());

    const IPeer* replayed = nullptr;
    client.OnPeerUpdated.AddListener([&](IPeer& peer) { replayed = &peer; });
    EXPECT_EQ(replayed, &client.Me());
}

TEST_F(RoomClientTest, SilenceShowsANoticeAndANewSessionLeaves) {
    std::vector<std::shared_ptr<Notification>> shown;
    XR::Notifications::PlayerNotifications::OnNotification().AddListener(
        [&](const auto& each) { shown.push_back(each); });
    EXPECT_THAT(SentInFrame(980ms), IsEmpty());
    EXPECT_THAT(SentInFrame(1ms), ElementsAre(Types::Ping.name));
    Step(1, 3999ms);
    EXPECT_THAT(shown, IsEmpty());
    Step(2, 1200ms);
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0]->Message(), "No Connection (7 seconds ago)");
    Step(1, 100ms);
    EXPECT_EQ(shown[0]->Message(), "No Connection (8 seconds ago)");

    for (const auto& [session, leaves] : {std::pair{"first", 0U}, {"first", 0U}, {"second", 1U}}) {
        Answer({Types::PingAnswer, PingResponse{session}});
        EXPECT_EQ(SentInFrame(), std::vector<std::string>(leaves, std::string(Types::Leave.name)));
    }
    EXPECT_TRUE(shown[0]->Deleted());
}

TEST_F(RoomClientTest, OnlyTheFirstCallbackWaitsForABlobAndOnlyOnce) {
    std::string heard;
    client.GetBlob("room", "blob", [&](const std::string& text) { heard += "first " + text; });
    client.GetBlob("room", "blob", [&](const std::string& text) { heard += "second " + text; });
    EXPECT_FALSE(client.SetBlob("room", "").empty());
    EXPECT_EQ(tap->requests.size(), 2U);
    for (int i = 0; i < 2; ++i) Answer({Types::Blob, Blob{"room", "blob", "text"}});
    EXPECT_EQ(heard, "first text");
}

TEST_F(RoomClientTest, AnotherVersionIsReportedAndItsRoomsStillDelivered) {
    std::size_t count = 0;
    client.OnRoomsDiscovered.AddListener([&](const RoomList& rooms, auto&) { count = rooms.size(); });
    Answer({Types::Rooms, DiscoverRoomsResponse{"9", {{}, {}}}});
    EXPECT_EQ(count, 2U);
    EXPECT_THAT(log.TakeErrors(), ElementsAre("Your version 0.0.4 of Vorn doesn't match the server version 9."));
}

TEST_F(RoomClientTest, JoinRoomJoinsAWellFormedGuid) {
    for (const char* guid : {"", "nonsense", "{A1FA1CD0F837492F8EE959EDA9BD0220}"})
        client.Object().Add<JoinRoom>().Guid = guid;
    EXPECT_THAT(SentInFrame(), ElementsAre(Types::Join.name));
    EXPECT_EQ(tap->requests[0].As(Types::Join).value().uuid, "a1fa1cd0-f837-492f-8ee9-59eda9bd0220");
    EXPECT_THAT(log.TakeErrors(), ElementsAre("The Room Guid nonsense is not in the correct format"));
}

}  // namespace
}  // namespace Vorn::Testing
