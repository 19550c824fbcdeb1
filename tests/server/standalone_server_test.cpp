#include <atomic>
#include <list>
#include <thread>

#include <fmt/core.h>

#include "support/child_process.h"
#include "support/networking/postbox.h"
#include "support/rooms/raw_peer.h"
#include "support/rooms/room_test.h"

namespace Vorn::Testing {
namespace {

using namespace Rooms;
using namespace Rooms::Messages;
using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;

Postbox& PostboxOf(const RoomClient& peer) {
    return *peer.Object().FindInSubtree<Postbox>();
}

class StandaloneServerTest : public RoomTest {
protected:
    RoomClient& AddClient(bool overWebSocket = false) {
        RoomClient& client = AddPeer("peer", [&](SceneObject& peer) {
            if (overWebSocket) peer.Require<RoomClient>().servers = {WebSocketAddress()};
            peer.AddChild("postbox").Add<Postbox>();
        });
        Settle({&client});
        return client;
    }

    std::vector<std::string> Discover(RoomClient& client, std::string joincode = {}) {
        std::optional<std::vector<std::string>> names;
        const ListenerId listener =
            client.OnRoomsDiscovered.AddListener([&](const RoomList& rooms, const auto& request) {
                EXPECT_EQ(request.joincode, joincode);
                names.emplace();
                for (const auto& room : rooms) names->push_back(room->Name());
            });
        client.DiscoverRooms(joincode);
        EXPECT_TRUE(StepUntil([&] { return names.has_value(); }));
        client.OnRoomsDiscovered.RemoveListener(listener);
        return names.value();
    }

    std::string ReadBlob(RoomClient& client, const std::string& room, const std::string& uuid) {
        std::optional<std::string> blob;
        client.GetBlob(room, uuid, [&](const std::string& text) { blob = text; });
        EXPECT_TRUE(StepUntil([&] { return blob.has_value(); }));
        return blob.value();
    }

    template <class Record>
    Record Await(RawPeer& peer, Type<Record> type) {
        std::optional<RawPeer::Answer<Record>> answer;
        EXPECT_TRUE(StepUntil([&] { return (answer = peer.Take(type)).has_value(); }));
        return answer.value().args;
    }

    /// Waits until the server has handled all that `rogue`, which is in the room of `witness`, has written.
    void Witness(RawPeer& rogue, const RoomClient& witness) {
        Postbox& postbox = PostboxOf(witness);
        rogue.Write(Frame(Postbox::UsualId, postbox.context.componentId, "done"));
        ASSERT_TRUE(StepUntil([&] { return !postbox.received.empty(); }));
        EXPECT_THAT(std::exchange(postbox.received, {}), ElementsAre("done"));
    }
};

/// The first peer is on TCP, and the others on the parameter's transport.
class EitherTransportTest : public StandaloneServerTest, public testing::WithParamInterface<bool> {
protected:
    RoomClient &host = AddClient(), &guest = AddClient(GetParam()), &other = AddClient(GetParam());
};

INSTANTIATE_TEST_SUITE_P(, EitherTransportTest, testing::Bool(),
                         [](auto test) { return test.param ? "WebSocket" : "Tcp"; });

TEST_P(EitherTransportTest, RoomsAreCreatedFoundJoinedAndLeft) {
    // Anyone finds a listed room; an unlisted one, only by its code.
    CreateRoom(host, "Listed", true);
    CreateRoom(other, "Unlisted");
    const std::string unlistedCode = other.Room().JoinCode();
    EXPECT_THAT(unlistedCode, testing::MatchesRegex("[2-9a-hjkmnp-z]{6}"));
    EXPECT_THAT(Discover(guest), ElementsAre("Listed"));
    EXPECT_THAT(Discover(guest, unlistedCode), ElementsAre("Unlisted"));

    // A wrong code is rejected and leaves the guest where it was; a uuid leads to its room, and the room left empty
    // is gone.
    Join(guest, host);
    std::optional<Rejection> rejection;
    guest.OnJoinRejected.AddListener([&](const Rejection& received) { rejection = received; });
    guest.Join("wrong");
    other.Join(*Guid::Parse(host.Room().UUID()));
    Settle({&host, &guest, &other});
    EXPECT_EQ(rejection.value().joincode, "wrong");
    EXPECT_EQ(guest.Peers().size(), 2U);
    EXPECT_THAT(Discover(guest, unlistedCode), IsEmpty());

    // An unknown uuid makes a room of that uuid, a member joining its own room stays in it, and a peer that leaves is
    // in none: each is alone again.
    const Guid unknown = Guid::New();
    guest.Join(unknown);
    host.Join(host.Room().JoinCode());
    other.Leave();
    Settle({&host, &guest, &other});
    EXPECT_EQ(guest.Room().UUID(), unknown.ToString());
    EXPECT_EQ(host.Room().Name(), "Listed");
    EXPECT_FALSE(other.JoinedRoom());
    for (const RoomClient* peer : {&host, &guest, &other}) EXPECT_THAT(peer->Peers(), IsEmpty());
}

TEST_P(EitherTransportTest, PropertiesAndBlobsReachALateJoinerAndGoWithTheRoom) {
    // A member's properties and blob are kept; a blob from outside the room is not.
    Gather({&host, &guest});
    const std::string room = host.Room().UUID();
    const std::string text(100'000, 'b');
    guest.Me().Set("name", "Ada");
    guest.Room().Set("topic", "ships");
    const std::string blob = guest.SetBlob(room, text);
    const std::string intruder = other.SetBlob(room, "not a member");
    Settle({&host, &guest, &other});
    EXPECT_EQ(ReadBlob(other, room, blob), text);
    EXPECT_EQ(ReadBlob(other, room, intruder), "");

    // A late joiner finds them all.
    Join(other, host);
    for (RoomClient* peer : {&host, &other}) {
        EXPECT_EQ((*peer->FindPeer(guest.Me().UUID()))["name"], "Ada");
        EXPECT_EQ(peer->Room()["topic"], "ships");
    }

    // When the last member has gone, so has the blob.
    guest.Object().DestroyNow();
    ASSERT_TRUE(StepUntil([&] { return host.Peers().size() == 1; }));
    host.Leave();
    other.Leave();
    Settle({&host, &other});
    EXPECT_EQ(ReadBlob(other, room, blob), "");
}

TEST_P(EitherTransportTest, MessagesReachTheRestOfTheRoomWholeAndInOrder) {
    RoomClient &stranger = AddClient(), &roomless = AddClient();
    CreateRoom(stranger);
    Gather({&host, &guest, &other});

    // Messages of sizes from nothing to 2 MB, and one from a peer in no room.
    std::vector<std::string> sent;
    for (std::size_t length = 0; length < 2'000'000; length += 1 + length / 8) {
        PostboxOf(guest).context.Send(sent.emplace_back(length, static_cast<char>(sent.size())));
    }
    PostboxOf(roomless).context.Send("unheard");
    Settle({&host, &guest, &other, &stranger, &roomless});

    // The rest of the room has each, in order; the sender and another room's peer have none.
    for (const RoomClient* peer : {&host, &other}) EXPECT_TRUE(PostboxOf(*peer).received == sent);
    for (const RoomClient* peer : {&guest, &stranger}) EXPECT_THAT(PostboxOf(*peer).received, IsEmpty());
}

TEST_F(StandaloneServerTest, AForeignWebSocketPeerSharesARoom) {
    RoomClient& host = AddClient();
    CreateRoom(host);
    ChildProcess foreign({"/usr/bin/python3", VORN_FOREIGN_PEER, WebSocketAddress().send_to_port, host.Room().UUID()});
    ASSERT_TRUE(StepUntil([&] { return host.FindPeer("foreign") != nullptr; })) << foreign.Output();

    // The foreign peer echoes each message, and leaves at "bye". Each message makes a WebSocket payload at a bound of
    // the three ways to give its length.
    std::vector<std::string> sent;
    const std::size_t frameHeader = 14;  // Its length, object id and component id.
    for (const std::size_t frame : {125, 126, 65'535, 65'536})
        PostboxOf(host).context.Send(sent.emplace_back(frame - frameHeader, 'x'));
    PostboxOf(host).context.Send("bye");
    ASSERT_TRUE(StepUntil([&] { return host.Peers().empty(); }));
    EXPECT_TRUE(PostboxOf(host).received == sent);
    EXPECT_EQ(foreign.AwaitLine("closed with "), "1000");
}

TEST_F(StandaloneServerTest, AConnectionSpeaksOnlyForItself) {
    RoomClient& victim = AddClient();
    CreateRoom(victim, "Intact");
    const PeerInfo victimRecord{victim.Me().UUID(), victim.Me().NetworkObjectId()};
    RoomInfo defaced;
    defaced.name = "Defaced";
    defaced.uuid = victim.Room().UUID();

    // Outside the room, the rogue can neither change it nor join as the victim, nor under the victim's network id.
    RawPeer rogue(TcpAddress());
    rogue.Request({Types::UpdateRoom, defaced});
    rogue.Request({Types::Join, JoinRequest{.uuid = victim.Room().UUID(), .peer = victimRecord}});
    rogue.Request(
        {Types::Join, JoinRequest{.uuid = victim.Room().UUID(), .peer = {"borrower", victimRecord.networkId}}});

    // Inside, it can change no other room, take no other record, and send nothing that passes for the server's.
    rogue.Join(victim.Room());
    defaced.uuid = "another room";
    rogue.Request({Types::UpdateRoom, defaced});
    rogue.Request({Types::UpdatePeer, PeerInfo{"someone else", rogue.record.networkId}});
    rogue.Request({Types::UpdatePeer, PeerInfo{rogue.record.uuid, victimRecord.networkId}});
    rogue.Write(Frame(victimRecord.networkId, RoomServerComponentId, ToJson(Message(Types::UpdateRoom, defaced))));
    Witness(rogue, victim);
    EXPECT_EQ(victim.Room().Name(), "Intact");
    EXPECT_EQ(victim.Peers().size(), 1U);
    EXPECT_EQ(log.Count(": refused "), 5);
    EXPECT_EQ(log.Count("A peer with that network id is already in the room."), 1);

    // Leaving in the victim's name takes out only the rogue.
    rogue.Request({Types::Leave, LeaveRequest{victimRecord}});
    ASSERT_TRUE(StepUntil([&] { return victim.Peers().empty(); }));
    EXPECT_TRUE(victim.JoinedRoom());
}

TEST_F(StandaloneServerTest, AnUnknownUuidWithAKnownCodeJoinsThatCodesRoom) {
    RoomClient& host = AddClient();
    CreateRoom(host);
    RawPeer guest(TcpAddress());
    const JoinRequest join{.uuid = Guid::New().ToString(), .joincode = host.Room().JoinCode(), .peer = guest.record};
    guest.Request({Types::Join, join});
    EXPECT_EQ(Await(guest, Types::SetRoom).room.uuid, host.Room().UUID());

    // With a wrong code, the same uuid is rejected rather than made a room of.
    guest.Request({Types::Join, JoinRequest{.uuid = join.uuid, .joincode = "wrong", .peer = guest.record}});
    EXPECT_EQ(Await(guest, Types::Rejected).joinArgs.joincode, "wrong");
}

TEST_F(StandaloneServerTest, ARejoinThatChangesTheRecordShowsTheRestOfTheRoom) {
    RoomClient& host = AddClient();
    CreateRoom(host);
    RawPeer guest(TcpAddress());
    guest.Join(host.Room());
    Await(guest, Types::SetRoom);

    // Joining again with a name, the guest is shown the room with its new record, and so is the host.
    guest.record.properties.Set("name", "Ada");
    guest.Join(host.Room());
    EXPECT_TRUE(Await(guest, Types::SetRoom).peers.back() == guest.record);
    Witness(guest, host);
    EXPECT_EQ((*host.FindPeer(guest.record.uuid))["name"], "Ada");
}

TEST_F(StandaloneServerTest, BadRequestsAndOversizedRecordsAreRefused) {
    RoomClient& witness = AddClient();
    CreateRoom(witness);
    RawPeer rogue(TcpAddress());
    rogue.Join(witness.Room());

    // Each request that is not JSON, not of its type's shape, or bears a record above its bound is refused, and none
    // ends the connection; nor do the empty frame and the one too short for an address behind each.
    PeerInfo fatPeer = rogue.record;
    fatPeer.properties.Set("fat", std::string(1 << 20, 'x'));
    RoomInfo fatRoom;
    fatRoom.uuid = witness.Room().UUID();
    fatRoom.properties = fatPeer.properties;
    for (const std::string& request :
         {""s, "\xFF"s, std::string(10'000, '['), R"({"type":"Join","args":"[]"})"s,
          ToJson(Message(Types::UpdatePeer, fatPeer)), ToJson(Message(Types::UpdateRoom, fatRoom)),
          ToJson(Message(Types::Join, JoinRequest{.peer = fatPeer}))}) {
        rogue.Write(Frame(RoomServerObjectId, RoomServerComponentId, request) + "\0\0\0\0\3\0\0\0abc"s);
    }
    Witness(rogue, witness);
    EXPECT_EQ(log.Count(": refused a request"), 7);
    EXPECT_FALSE(witness.Room()["fat"] || (*witness.Peers().at(0))["fat"]);

    // Blobs of 13 MiB pass the budget of a room's blobs only at the fifth uuid: one that replaces another adds nothing.
    for (const char* uuid : {"1", "2", "3", "4", "4", "5"}) {
        rogue.Request({Types::SetBlob, Blob{witness.Room().UUID(), uuid, std::string(13 << 20, 'x')}});
        Witness(rogue, witness);
    }
    EXPECT_EQ(log.Count(": refused a blob"), 1);
    EXPECT_EQ(ReadBlob(witness, witness.Room().UUID(), "5"), "");
}

TEST_F(StandaloneServerTest, AHostileLengthEndsOnlyItsConnection) {
    RoomClient& witness = AddClient();
    CreateRoom(witness);
    // A length below nothing and one above the longest message each end the connection that sent it, and only that.
    for (const std::string& length : {"\xFF\xFF\xFF\xFF"s, "\1\0\0\1"s}) {
        RawPeer rogue(TcpAddress());
        rogue.Join(witness.Room());
        Witness(rogue, witness);
        rogue.Write(length);
        ASSERT_TRUE(StepUntil([&] { return witness.Peers().empty(); }));
    }
    // So does a room frame where a WebSocket handshake belongs.
    RawPeer confused(WebSocketAddress());
    confused.Join(witness.Room());
    EXPECT_TRUE(StepUntil([&] { return log.Count(": dropped, since") == 3; }));
}

TEST_F(StandaloneServerTest, PastTheBudgetOfAllUnfinishedMessagesTheStalledGoAndOneThatKeepsComingArrives) {
    StartServer({.budgets = {.unfinishedBytes = 1 << 20}});
    RoomClient& host = AddClient();
    CreateRoom(host);
    // Eight strangers each ping, begin a message of 16 MiB with 60 KiB of it, and stop. Each write is read whole, so
    // the answer to the ping shows that the server holds the rest.
    std::list<RawPeer> stalled;
    for (int i = 0; i < 8; ++i) {
        RawPeer& stranger = stalled.emplace_back(TcpAddress());
        stranger.Write(Frame({Types::Ping, PingRequest{stranger.record.networkId}}) + "\0\0\0\1"s +
                       std::string(60 << 10, 's'));
        Await(stranger, Types::PingAnswer);
    }
    // A member's message of 800 KiB, coming as fast as the server reads it, passes the budget: five strangers, whose
    // messages have grown least for their time, make way for it.
    RawPeer member(TcpAddress());
    member.Join(host.Room());
    Witness(member, host);
    const std::string payload(800 << 10, 'm');
    member.Write(Frame(Postbox::UsualId, PostboxOf(host).context.componentId, payload));
    ASSERT_TRUE(StepUntil([&] { return !PostboxOf(host).received.empty(); }));
    EXPECT_TRUE(PostboxOf(host).received.front() == payload);
    EXPECT_EQ(log.Count("had grown least for its time, "), 5);
    EXPECT_EQ(log.Count("when all together passed 1 MiB"), 5);
    EXPECT_EQ(log.Count("dropped, since"), 5);
}

TEST_F(StandaloneServerTest, AMessageThatStopsComingIsDroppedAndOneThatTricklesIsNot) {
    StartServer({.stalledMessageLimit = 400ms});
    RoomClient& host = AddClient();
    CreateRoom(host);
    RawPeer stopper(TcpAddress()), trickler(TcpAddress());
    trickler.Join(host.Room());
    Witness(trickler, host);
    // Both begin a message; one stops, and the other sends ten bytes of it every 100 ms, for longer than the limit.
    const std::string frame = Frame(Postbox::UsualId, PostboxOf(host).context.componentId, std::string(100, 't'));
    stopper.Write(frame.substr(0, 50));
    for (std::size_t at = 0; at < frame.size(); at += 10) {
        trickler.Write(frame.substr(at, 10));
        Step(5, 20ms);
    }
    ASSERT_TRUE(StepUntil([&] { return PostboxOf(host).received.size() == 1; }));
    EXPECT_TRUE(StepUntil([&] { return log.Count("had no more for 0.4 s") == 1; }));
    EXPECT_EQ(log.Count("dropped, since"), 1);
}

TEST_F(StandaloneServerTest, TheBlobsOfAllRoomsHaveOneBudget) {
    StartServer({.budgets = {.blobBytes = 3 << 20}});
    RoomClient &first = AddClient(), &second = AddClient();
    CreateRoom(first);
    CreateRoom(second);
    const std::string kept = first.SetBlob(first.Room().UUID(), std::string(2 << 20, 'a'));
    // The two clients' messages may reach the server in either order: the first's blob must be there before the rest.
    Settle({&first});
    // In the second room, a blob that fits in what the first left is kept, and the next one is refused.
    const std::string small = second.SetBlob(second.Room().UUID(), std::string(1 << 19, 'b'));
    const std::string refused = second.SetBlob(second.Room().UUID(), std::string(1 << 20, 'c'));
    Settle({&first, &second});
    EXPECT_EQ(ReadBlob(second, second.Room().UUID(), small).size(), 1U << 19);
    EXPECT_EQ(ReadBlob(second, second.Room().UUID(), refused), "");
    EXPECT_EQ(log.Count("refused a blob that would take the blobs of all rooms' above 3 MiB"), 1);

    // A room that ends gives its blobs' share back.
    const std::string firstRoom = first.Room().UUID();
    first.Leave();
    Settle({&first});
    EXPECT_EQ(ReadBlob(second, firstRoom, kept), "");
    const std::string later = second.SetBlob(second.Room().UUID(), std::string(1 << 20, 'c'));
    EXPECT_EQ(ReadBlob(second, second.Room().UUID(), later).size(), 1U << 20);
}

TEST_F(StandaloneServerTest, EachBreachOfTheWebSocketProtocolEndsItsConnectionWithOneLine) {
    const std::string handshake =
        "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    const std::string noMask(4, '\0');  // Masked with zeros, the payload stands as it is.
    const std::string frames[] = {
        "\x82\x02hi"s,                                         // unmasked
        "\xC2\x80"s + noMask,                                  // a reserved bit
        "\x89\xFE\x00\x7E"s + noMask + std::string(126, 'p'),  // a control frame above 125 bytes
        "\x09\x80"s + noMask,                                  // a control frame in fragments
        "\x83\x80"s + noMask,                                  // an unknown opcode
        "\x80\x80"s + noMask,                                  // a continuation first
        "\x88\x82"s + noMask + "\x03\xE7"s,                    // the close code 999
        "\x81\x81"s + noMask + "\xFF"s,                        // a text that is not UTF-8
        "\x82\xFF\x80\0\0\0\0\0\0\0"s + noMask,                // a length with its top bit set
    };
    RoomClient& witness = AddClient(true);
    CreateRoom(witness);
    for (int lines = 1; const std::string& frame : frames) {
        RawPeer breaker(WebSocketAddress());
        breaker.Write(handshake + frame);
        EXPECT_TRUE(StepUntil([&] { return log.Count("broke the WebSocket protocol: ") == lines; })) << lines;
        ++lines;
    }
    // One thread serves every connection: by the time it has answered the witness, it has gone past the last breaker,
    // and a second line for any of them would stand in the log.
    Settle({&witness});
    EXPECT_EQ(log.Count("broke the WebSocket protocol: "), std::ssize(frames));
}

TEST_F(StandaloneServerTest, ConnectionsThatNeverFinishTheHandshakeOrNeverSpeakAreClosed) {
    StartServer({.handshakeLimit = 100ms, .firstMessageLimit = 300ms});
    // One stalls in its handshake, one after it, and one on TCP never says a word; the real peers meanwhile meet.
    RawPeer halfShaken(WebSocketAddress()), silentOverWebSocket(WebSocketAddress()), silentOverTcp(TcpAddress());
    halfShaken.Write("GET / HTTP/1.1\r\n");
    silentOverWebSocket.Write(
        "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    RoomClient &host = AddClient(), &guest = AddClient(true);
    Gather({&host, &guest});
    EXPECT_TRUE(StepUntil([&] { return log.Count("dropped, since") == 3; }));
    EXPECT_EQ(log.Count("did not finish its WebSocket handshake in time"), 1);
    EXPECT_EQ(log.Count("sent no whole message in time"), 2);
    // All the server has sent has arrived: had it dropped the guest too, the host would know.
    Settle({&host, &guest});
    EXPECT_EQ(host.Peers().size(), 1U);
}

TEST_F(StandaloneServerTest, EmptyFramesAreNoMessageAndAConnectionSilentInNoRoomIsClosed) {
    StartServer({.silenceLimit = 1500ms, .firstMessageLimit = 300ms});
    RoomClient& host = AddClient();
    CreateRoom(host);
    // An empty frame, or one too short for an address, says nothing: those who send only such are closed as if silent.
    RawPeer empty(TcpAddress()), tooShort(TcpAddress()), pinger(TcpAddress());
    empty.Write("\0\0\0\0\0\0\0\0"s);
    tooShort.Write("\1\0\0\0x"s);
    pinger.Request({Types::Ping, PingRequest{pinger.record.networkId}});
    EXPECT_TRUE(StepUntil([&] { return log.Count("sent no whole message in time") == 2; }));

    // One that pinged once and joined no room is closed once it has been silent for the silence limit, with one line
    // for all that go in that sweep. The host, which pings, stays.
    EXPECT_TRUE(StepUntil([&] {
        host.Ping();
        return log.Count("Closed connections in no room that had sent no message for 1.5 s: 1") == 1;
    }));
    Settle({&host});
    EXPECT_TRUE(host.JoinedRoom());
}

TEST_F(StandaloneServerTest, AReaderThatReadsNothingIsDroppedAndNobodyElseLosesAMessage) {
    StartServer({.slowReaderLimit = 500ms});
    RoomClient &sender = AddClient(), &reader = AddClient();
    Gather({&sender, &reader});
    RawPeer deaf(TcpAddress());
    deaf.Join(sender.Room());
    ASSERT_TRUE(StepUntil([&] { return reader.Peers().size() == 2; }));

    // The deaf peer reads nothing. The sender's megabytes pile up before it until it is dropped; the reader has each of
    // them.
    const std::string megabyte(1 << 20, 'x');
    int sent = 0;
    for (; reader.Peers().size() == 2 && sent < 100; ++sent) {
        PostboxOf(sender).context.Send(megabyte);
        ASSERT_TRUE(StepUntil([&] { return std::erase(PostboxOf(reader).received, megabyte) == 1; }));
    }
    EXPECT_LT(sent, 100);
    EXPECT_EQ(log.Count("dropped, since"), 1);
}

/// A member that reads at an ordinary rate, at most 64 KiB every `pause`, and counts the messages it is sent by their
/// first byte.
class PacedReader {
public:
    PacedReader(const Networking::ConnectionDefinition& server, const IRoom& room,
                std::chrono::milliseconds pause = 2ms)
        : pause(pause),
          socket(Networking::Socket::Connect(Networking::IpEndpoint::Resolve(server.send_to_ip, server.send_to_port),
                                             giveUp)) {
        const std::string join = Frame({Types::Join, JoinRequest{.uuid = room.UUID(), .peer = {"paced", {3, 4}}}});
        const iovec piece{const_cast<char*>(join.data()), join.size()};
        socket.Send({&piece, 1}, giveUp);
        reader = std::jthread([this] { Read(); });
    }
    ~PacedReader() { giveUp.Interrupt(); }

    std::atomic<std::size_t> flooded = 0, spoken = 0;
    std::atomic<bool> dropped = false;

private:
    void Read() {
        std::string unread;
        std::array<std::uint8_t, 64 << 10> buffer{};
        try {
            for (ByteView received; !(received = socket.Receive(buffer, giveUp)).empty();) {
                unread += AsText(received);
                std::size_t at = 0;
                for (std::uint32_t length = 0;
                     unread.size() - at >= 4 &&
                     unread.size() - at - 4 >= (length = ReadNumber<std::uint32_t>(AsBytes(unread), at));
                     at += 4 + length) {
                    const char first = length > 10 ? unread[at + 14] : '\0';
                    flooded += first == 'f';
                    spoken += first == 'h';
                }
                unread.erase(0, at);
                std::this_thread::sleep_for(pause);
            }
        } catch (const Networking::Interrupted&) {
            return;
        } catch (const std::exception&) {
        }
        dropped = true;
    }

    std::chrono::milliseconds pause;
    Networking::Interrupter giveUp;
    Networking::Socket socket;
    std::jthread reader;
};

TEST_F(StandaloneServerTest, ASlowButSteadyReaderOfOneLongMessageKeepsItsPlace) {
    StartServer({.slowReaderLimit = 1s});
    RoomClient& sender = AddClient();
    CreateRoom(sender);
    // It reads 2 MiB a second: far too slow to be back within the mark a second after 12 MiB came at once, and more
    // than what a reader must read while its room waits.
    PacedReader reader(TcpAddress(), sender.Room(), 32ms);
    ASSERT_TRUE(StepUntil([&] { return sender.Peers().size() == 1; }));
    PostboxOf(sender).context.Send(std::string(12 << 20, 'f'));
    ASSERT_TRUE(StepUntil([&] { return reader.flooded == 1 || reader.dropped; }, 20s));
    EXPECT_FALSE(reader.dropped);
    EXPECT_EQ(log.Count("dropped, since"), 0);
}

/// The flooder is on the parameter's transport.
class FloodTest : public StandaloneServerTest, public testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(, FloodTest, testing::Bool(), [](auto test) { return test.param ? "WebSocket" : "Tcp"; });

TEST_P(FloodTest, AFloodSlowsItsSenderAndCostsTheRoomNoMemberAndNoMessage) {
    RoomClient &host = AddClient(), &flooder = AddClient(GetParam());
    Gather({&host, &flooder});
    PacedReader reader(TcpAddress(), host.Room());
    ASSERT_TRUE(StepUntil([&] { return host.Peers().size() == 2; }));

    // The flooder sends 64 MiB of small messages, a megabyte at each step, far faster than the reader reads; meanwhile
    // the host speaks to the room.
    constexpr std::size_t Flood = 64 << 10;
    const std::string payload(1 << 10, 'f');
    std::size_t flooded = 0;
    std::vector<std::string> spoken;
    ASSERT_TRUE(StepUntil([&] {
        for (int i = 0; i < 1 << 10 && flooded < Flood; ++i, ++flooded) PostboxOf(flooder).context.Send(payload);
        if (spoken.size() < 100)
            PostboxOf(host).context.Send(spoken.emplace_back(fmt::format("host {}", spoken.size())));
        return reader.dropped || (reader.flooded == Flood && reader.spoken == spoken.size());
    })) << reader.flooded
        << " of " << Flood;

    // Nobody was dropped: the reader has all, and the host has each of the flooder's messages.
    EXPECT_FALSE(reader.dropped);
    EXPECT_EQ(log.Count("dropped, since"), 0);
    EXPECT_TRUE(StepUntil([&] { return PostboxOf(host).received.size() == Flood; }));
    // Only the flooder is held, and named once however often: the host's words never pile up. Where the server relays
    // no faster than the reader reads, as under a sanitizer, none is.
    EXPECT_LE(log.Count(": read no faster than"), 1);
}

TEST_F(StandaloneServerTest, SwollenRoomsCannotCrowdOthersOutOfTheListing) {
    RoomClient& host = AddClient();
    CreateRoom(host, "Modest", true);
    // Six rogues list rooms whose names swell to nearly 1 MB in JSON. The listing stays within its bound, and the
    // modest room keeps its place in it.
    const std::string swollen(160'000, '\1');  // Six times as long in JSON.
    std::list<RawPeer> rogues;
    for (int i = 0; i < 6; ++i) {
        rogues.emplace_back(TcpAddress()).Request({Types::Join, JoinRequest{.name = swollen, .publish = true}});
    }
    ASSERT_TRUE(StepUntil([&] { return log.Count(" joined room ") == 7; }));
    const auto names = Discover(host);
    EXPECT_EQ(names.size(), 3U);
    EXPECT_EQ(names.back(), "Modest");
}

TEST_F(StandaloneServerTest, SwollenPeersAreBoundedTogetherAndKeepNobodyOut) {
    RoomClient &host = AddClient(), &guest = AddClient();
    CreateRoom(host);
    // Four rogues' records of nearly 1 MiB fill the room's bound for records: the fifth's is refused, as an update and
    // as a join.
    std::list<RawPeer> rogues;
    for (int i = 0; i < 5; ++i) {
        RawPeer& rogue = rogues.emplace_back(TcpAddress());
        rogue.Take(Types::SetRoom);  // From now on it reads the others' records, as a member must.
        rogue.Join(host.Room());
        rogue.record.properties.Set("fat", std::string(1'048'300, 'x'));  // Four leave some 400 bytes.
        rogue.Request({Types::UpdatePeer, rogue.record});
        Witness(rogue, host);
    }
    EXPECT_EQ(log.Count("above 4 MiB"), 1);
    rogues.back().Join(host.Room());
    Witness(rogues.back(), host);
    EXPECT_EQ(log.Count("refused a join"), 1);

    // An ordinary record gets in all the same, though it is larger than what is left.
    guest.Me().Set("name", std::string(800, 'x'));
    Join(guest, host);
}

TEST_F(StandaloneServerTest, AKilledPeersLastWordsArriveThoughAWriteToItFailsFirst) {
    RoomClient& witness = AddClient();
    CreateRoom(witness);
    std::optional<RawPeer> leaver(TcpAddress()), killed(TcpAddress());
    for (RawPeer* peer : {&*leaver, &*killed}) {
        peer->Join(witness.Room());
        Witness(*peer, witness);
    }

    // The server logs a leaving right before it tells the room, and reads nothing in between.
    const std::string lastWords = Frame(Postbox::UsualId, PostboxOf(witness).context.componentId, "last");
    const Log::Sink capture = Log::SetSink([&](Log::Level, std::string_view entry) {
        if (!killed || entry.find("was disconnected") == std::string_view::npos) return;
        killed->Write(lastWords);
        killed.reset();
    });
    leaver.reset();
    EXPECT_TRUE(StepUntil([&] { return witness.Peers().empty(); }));
    Log::SetSink(capture);
    EXPECT_THAT(PostboxOf(witness).received, ElementsAre("last"));
}

TEST_F(StandaloneServerTest, ASilentPeerLeavesItsRoomAndMayJoinAgain) {
    StartServer({.silenceLimit = 1500ms});
    RoomClient &awake = AddClient(), &sleeper = AddClient();
    Gather({&awake, &sleeper});
    // Disabled, the sleeper pings no more: the server drops it as silent, and each is out of the other's sight.
    sleeper.SetEnabled(false);
    ASSERT_TRUE(StepUntil([&] {
        awake.Ping();
        return !sleeper.JoinedRoom() && awake.Peers().empty();
    }));
    // Awake again, it joins as anyone would.
    sleeper.SetEnabled(true);
    Join(sleeper, awake);
}

TEST_F(StandaloneServerTest, TheRecordsOfAllRoomsHaveOneBudgetThatARoomGivesBackAsItGoes) {
    StartServer({.budgets = {.recordBytes = 3 << 20}});
    RoomClient& witness = AddClient();
    CreateRoom(witness);
    // Each rogue makes a room of its own with a peer record of nearly 1 MB, and then swells the room's record as much.
    std::list<RawPeer> rogues;
    const std::string fat(1'000'000, 'x');
    const auto makeRoom = [&] {
        RawPeer& rogue = rogues.emplace_back(TcpAddress());
        rogue.record.properties.Set("fat", fat);
        rogue.Request({Types::Join, JoinRequest{.name = "Swollen", .peer = rogue.record}});
        return &rogue;
    };
    const auto swell = [&](RawPeer& rogue) {
        RoomInfo room = Await(rogue, Types::SetRoom).room;
        room.properties.Set("fat", fat);
        rogue.Request({Types::UpdateRoom, room});
        return Await(rogue, Types::UpdateRoom);
    };
    RawPeer* first = makeRoom();
    EXPECT_TRUE(swell(*first)["fat"]);
    // The second's room record would pass the budget: it is refused, and the room stays as it was.
    EXPECT_FALSE(swell(*makeRoom())["fat"]);
    EXPECT_EQ(log.Count("refused a room record that would take those of all rooms above 3 MiB"), 1);
    // The third's peer record is rejected as it joins.
    RawPeer* third = makeRoom();
    EXPECT_EQ(Await(*third, Types::Rejected).reason, "The server has no space for more records that large.");

    // An ordinary record still gets in, and once the first room has gone the third joins.
    Join(AddClient(), witness);
    first->Request({Types::Leave, LeaveRequest{first->record}});
    EXPECT_FALSE(Await(*first, Types::SetRoom).room.uuid.size());
    third->Request({Types::Join, JoinRequest{.name = "Swollen", .peer = third->record}});
    EXPECT_TRUE(Await(*third, Types::SetRoom).peers.at(0) == third->record);
}

TEST_F(StandaloneServerTest, AConnectionThatKeepsBreakingTheRulesIsDroppedAfterAFewLines) {
    RoomClient& witness = AddClient();
    CreateRoom(witness);
    RawPeer rogue(TcpAddress());
    rogue.Join(witness.Room());
    Witness(rogue, witness);
    std::string requests;
    for (int i = 0; i < 200; ++i) requests += Frame({Type<PingRequest>{"Unknown"}, PingRequest{}});
    rogue.Write(requests);
    ASSERT_TRUE(StepUntil([&] { return witness.Peers().empty(); }));
    // The first eight refusals each, then the sixteenth and the thirty-second; at the fiftieth it goes.
    EXPECT_EQ(log.Count(": refused a request of an unknown type"), 10);
    EXPECT_EQ(log.Count("refused a request of an unknown type; 32 refusals in all"), 1);
    EXPECT_EQ(log.Count(": dropped, since it was refused 50 times within 10 s"), 1);
}

TEST_F(StandaloneServerTest, WrongJoinCodesFromOneAddressAreLimitedAndTheProbingLogged) {
    RoomClient& host = AddClient();
    CreateRoom(host);
    const std::string code = host.Room().JoinCode();
    RawPeer guesser(TcpAddress());
    const auto lookUp = [&](const std::string& joincode) {
        guesser.Request({Types::DiscoverRooms, DiscoverRoomsRequest{joincode}});
        return Await(guesser, Types::Rooms).rooms.size();
    };
    // Someone who mistypes the code a few times finds the room.
    for (const char* wrong : {"22222a", "22222b", "22222c"}) EXPECT_EQ(lookUp(wrong), 0U);
    EXPECT_EQ(lookUp(code), 1U);
    EXPECT_EQ(log.Count("wrong join codes"), 0);

    // Ten wrong codes in a row use up the address's allowance: then even the right code finds nothing, by look-up or
    // by join, and the probing is logged once.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(lookUp(fmt::format("33333{}", i)), 0U);
    EXPECT_EQ(lookUp(code), 0U);
    guesser.Request({Types::Join, JoinRequest{.joincode = code, .peer = guesser.record}});
    EXPECT_THAT(Await(guesser, Types::Rejected).reason, testing::HasSubstr("Too many wrong join codes"));
    EXPECT_EQ(log.Count("10 wrong join codes in a row have come from its address"), 1);
    // A room's uuid is no code, and still leads to it.
    guesser.Join(host.Room());
    EXPECT_EQ(Await(guesser, Types::SetRoom).room.uuid, host.Room().UUID());
}

}  // namespace
}  // namespace Vorn::Testing
