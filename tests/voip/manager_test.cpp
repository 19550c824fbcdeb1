#include <set>
#include <unordered_set>

#include <fmt/core.h>

#include "support/rooms/raw_peer.h"
#include "support/rooms/room_test.h"
#include "support/voip/voices.h"
#include "support/webrtc/turn_server.h"
#include "vorn/logging/log_collector.h"
#include "vorn/logging/log_manager.h"

namespace Vorn::Testing {
namespace {

using namespace Voip;
using Messaging::NetworkId;
using Rooms::RoomClient;
using testing::AllOf;
using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::Property;
using testing::SizeIs;

std::vector<VoipPeerConnection*> ConnectionsOf(const RoomClient& peer) {
    return peer.Object().FindAllInSubtree<VoipPeerConnection>();
}

class VoipManagerTest : public RoomTest {
protected:
    explicit VoipManagerTest(const RtcOptions& options = LoopbackOnly()) : voices(world, options) {}

    RoomClient& AddSpeaker(double hertz) {
        RoomClient& peer = AddPeer("Speaker", voices.Speaking(Tone(hertz)));
        tones[&peer] = hertz;
        return peer;
    }

    bool HearEachOther(const RoomClient& a, const RoomClient& b) {
        return StepUntil([&] { return Hears(a, b, tones.at(&b)) && Hears(b, a, tones.at(&a)); });
    }

    /// Waits until the speaker, playing for `listener`, plays exactly these of the speakers' tones.
    bool PlaysOnly(const RoomClient& listener, const std::set<double>& expected) {
        voices.ListenAs(listener);
        return WaitUntil([&] {
            const double end = Time::Real() + 0.2;
            EXPECT_TRUE(StepUntil([&] { return Time::Real() > end; }));
            const Stereo played = voices.speaker.Take();
            return std::ranges::all_of(tones, [&](const auto& entry) {
                const float level = played.Level(entry.second);
                return expected.contains(entry.second) ? level > 0.2F : level < 0.02F;
            });
        });
    }

    Voices voices;
    std::map<const RoomClient*, double> tones;
};

TEST_F(VoipManagerTest, ThreePeersHearTheOthersButNotThemselvesAndOneLeavesAndReturns) {
    RoomClient& a = AddSpeaker(400);
    RoomClient& b = AddSpeaker(700);
    RoomClient& c = AddSpeaker(1100);
    // Each of three hears the other two, and not itself.
    Gather({&a, &b, &c});
    EXPECT_TRUE(PlaysOnly(a, {700, 1100}));
    EXPECT_TRUE(PlaysOnly(b, {400, 1100}));
    EXPECT_TRUE(PlaysOnly(c, {400, 700}));

    // One who leaves is heard no more, and keeps no connection, nor is one kept for it.
    const NetworkId before = Ref(ConnectionOf(a, c))->Id();
    c.Leave();
    EXPECT_TRUE(PlaysOnly(a, {700}));
    Settle({&a, &b, &c});
    EXPECT_THAT(ConnectionsOf(a), ElementsAre(ConnectionOf(a, b)));
    EXPECT_THAT(ConnectionsOf(c), IsEmpty());

    // Back, it is heard again over new connections.
    Join(c, a);
    EXPECT_TRUE(HearEachOther(a, c));
    EXPECT_TRUE(HearEachOther(b, c));
    EXPECT_NE(Ref(ConnectionOf(a, c))->Id(), before);
}

TEST_F(VoipManagerTest, TheNewcomerAsksAndConnectionsAreAnnouncedReplayedAndRecorded) {
    RoomClient& host = AddSpeaker(400);
    RoomClient& guest = AddSpeaker(700);
    SceneObject& recorder = AddObject("Log", [](SceneObject& object) { object.Add<Logging::LogManager>(); });
    auto& collector = recorder.Add<Logging::LogCollector>();
    std::vector<VoipPeerConnection*> announced;
    // A listener before the meeting hears of the host's connection, and one after it, of the guest's, replayed.
    const auto note = [&](VoipPeerConnection& connection) { announced.push_back(&connection); };
    VoipPeerConnectionManager::GetPeerConnectionAsync(host, guest.Me().UUID(), note);
    VoipPeerConnectionManager::GetPeerConnectionAsync(host, "someone else", note);
    Gather({&host, &guest});
    VoipPeerConnectionManager::Find(guest)->OnPeerConnection.AddListener(note);

    ASSERT_THAT(announced, ElementsAre(ConnectionOf(host, guest), ConnectionOf(guest, host)));
    EXPECT_FALSE(announced[0]->IsPolite());
    EXPECT_TRUE(announced[1]->IsPolite());
    EXPECT_EQ(announced[0]->Id(), announced[1]->Id());
    EXPECT_EQ(announced[0]->Object().name, "Voip Peer Connection " + guest.Me().UUID());
    EXPECT_EQ(announced[0]->Object().Child(0).name, "Voip Audio Output + " + guest.Me().UUID());

    // The asking and both ends' making of the connection are in the records.
    collector.StartCollection();
    Step(2);
    const std::string records = ReadFile(*std::filesystem::directory_iterator(dataDirectory.Path()));
    const std::string id = R"(","arg1":")" + announced[0]->Id().ToString();
    const std::string asked = R"(","arg2":")" + host.Me().NetworkObjectId().ToString();
    EXPECT_THAT(records, AllOf(HasSubstr("CreatePeerConnectionForPeer" + id + asked),
                               HasSubstr("RequestPeerConnection" + id + asked),
                               HasSubstr("CreatePeerConnectionForRequest" + id)));
}

TEST_F(VoipManagerTest, OfTwoRequestsThatCrossTheOneOfTheLowerUuidWins) {
    RoomClient& a = AddPeer("A");
    RoomClient& b = AddPeer("B");
    Gather({&a, &b});
    for (const auto& [peer, hertz] : {std::pair{&a, 400}, {&b, 700}}) {
        voices.Speaking(Tone(tones[peer] = hertz))(peer->Object());
    }
    Step();
    // Both ask at once, as if each had just joined: one connection is made, its polite end the higher uuid's.
    for (RoomClient* peer : {&a, &b}) peer->OnJoinedRoom.Raise(peer->Room());

    ASSERT_TRUE(HearEachOther(a, b));
    ASSERT_THAT(ConnectionsOf(a), SizeIs(1));
    ASSERT_THAT(ConnectionsOf(b), SizeIs(1));
    EXPECT_EQ(ConnectionOf(a, b)->IsPolite(), a.Me().UUID() < b.Me().UUID());
}

TEST_F(VoipManagerTest, RequestsForStrangersOrForPeersAlreadyConnectedAreIgnored) {
    RoomClient& a = AddSpeaker(400);
    RoomClient& b = AddSpeaker(700);
    Gather({&a, &b});
    ASSERT_TRUE(HearEachOther(a, b));
    const NetworkId id = ConnectionOf(a, b)->Id();

    // Each asks the other for a connection for a stranger with a long name, for the one it asks, and for itself: the
    // first two are not in the room, the last is connected already, and the one connection stands.
    const Messaging::ComponentId managerId =
        Messaging::ComponentIdExtensions::GetComponentId<VoipPeerConnectionManager>();
    for (const auto& [from, to] : {std::pair{&a, &b}, {&b, &a}}) {
        const Messaging::NetworkContext sender{.scene = from->Object().Require<Messaging::NetworkScene>(),
                                               .componentId = managerId};
        for (const std::string& uuid : {std::string(10'000, 's'), to->Me().UUID(), from->Me().UUID()}) {
            sender.SendJson(to->Me().NetworkObjectId(),
                            VoipPeerConnectionManager::Message{"RequestPeerConnection", NetworkId::Unique(), uuid});
        }
    }
    Settle({&a, &b});
    EXPECT_EQ(log.Count("who is not in the room"), 4);
    EXPECT_EQ(log.Count(std::string(65, 's')), 0) << "A name is cut short in the log.";
    for (const RoomClient* peer : {&a, &b}) {
        EXPECT_THAT(ConnectionsOf(*peer), ElementsAre(testing::Property(&VoipPeerConnection::Id, id)));
    }
}

TEST_F(VoipManagerTest, ACallFloodedWithUnreadableCandidatesLogsOneLineAndACountAndStillConnects) {
    RoomClient& a = AddSpeaker(400);
    RoomClient& b = AddSpeaker(700);
    Gather({&a, &b});
    // A member sends the call's shared id a thousand candidates that cannot be read, while it is being made.
    RawPeer member(TcpAddress());
    member.Join(a.Room());
    ASSERT_TRUE(StepUntil([&] { return a.Peers().size() == 2 && ConnectionOf(a, b) && ConnectionOf(b, a); }));
    constexpr int Flood = 1000;
    const std::string bad = ToJson(Implementations::SignallingMessage::FromIceCandidate({"not a candidate", "0", 0}));
    std::string frames;
    for (int i = 0; i < Flood; ++i) {
        frames += Frame(ConnectionOf(a, b)->Id(),
                        Messaging::ComponentIdExtensions::GetComponentId<VoipPeerConnection>(), bad);
    }
    member.Write(frames);

    // The two hear each other all the same, and each of them has said once that it ignores such candidates.
    EXPECT_TRUE(HearEachOther(a, b));
    Settle({&a, &b});
    EXPECT_THAT(log.Take(Log::Level::Warning), ElementsAre(HasSubstr("that cannot be read, counted from this one"),
                                                           HasSubstr("that cannot be read, counted from this one")));
    EXPECT_EQ(log.Count("Got remote Ice Candidate, uri not a candidate"), 0);

    // Hung up, each gives its count.
    b.Leave();
    Settle({&a, &b});
    EXPECT_THAT(log.Take(Log::Level::Warning),
                ElementsAre(HasSubstr(fmt::format("ignored {} ICE candidates that could not be read", Flood)),
                            HasSubstr(fmt::format("ignored {} ICE candidates that could not be read", Flood))));
}

/// Has a raw member ask `peer` for a voice connection under `uuid`, with an id of its own, and gives that id.
NetworkId Ask(RawPeer& member, const RoomClient& peer, const std::string& uuid) {
    const NetworkId id = NetworkId::Unique();
    member.Write(Frame(peer.Me().NetworkObjectId(),
                       Messaging::ComponentIdExtensions::GetComponentId<VoipPeerConnectionManager>(),
                       ToJson(VoipPeerConnectionManager::Message{"RequestPeerConnection", id, uuid})));
    return id;
}

/// Sets how long a voice connection may take, while it exists.
class ConnectDeadline {
public:
    explicit ConnectDeadline(double seconds)
        : before(std::exchange(VoipPeerConnectionManager::ConnectDeadline, seconds)) {}
    ~ConnectDeadline() { VoipPeerConnectionManager::ConnectDeadline = before; }
    ConnectDeadline(const ConnectDeadline&) = delete;
    ConnectDeadline& operator=(const ConnectDeadline&) = delete;

private:
    double before;
};

/// Whether the peers who hold the connections leave, or stay and never answer.
class VoipSlotTest : public VoipManagerTest, public testing::WithParamInterface<bool> {};

TEST_P(VoipSlotTest, APeerRefusedForWantOfRoomIsCalledWhenAConnectionEnds) {
    const bool strangersLeave = GetParam();
    const ConnectDeadline deadline(3);
    RoomClient& ann = AddSpeaker(400);
    Gather({&ann});
    // 64 members who never answer hold all of Ann's voice connections.
    std::vector<std::unique_ptr<RawPeer>> strangers;
    for (std::size_t i = 0; i < VoipPeerConnectionManager::MostConnections; ++i) {
        RawPeer& stranger = *strangers.emplace_back(std::make_unique<RawPeer>(TcpAddress()));
        stranger.Join(ann.Room());
        Ask(stranger, ann, stranger.record.uuid);
    }
    ASSERT_TRUE(StepUntil([&] { return ConnectionsOf(ann).size() == VoipPeerConnectionManager::MostConnections; }));

    // Bob comes, and is refused; he too has more peers to call than he can keep.
    RoomClient& bob = AddSpeaker(700);
    Join(bob, ann);
    Settle({&ann, &bob});
    const std::string refusal = "for now: a peer keeps at most 64 voice connections.";
    EXPECT_EQ(log.Count(fmt::format("\"{}\" {}", bob.Me().UUID(), refusal)), 1);
    EXPECT_EQ(log.Count(refusal), 2);
    EXPECT_EQ(ConnectionOf(ann, bob), nullptr);

    // Once they have gone, or once their connections are given up, Ann calls him, and they hear each other.
    if (strangersLeave) strangers.clear();
    const double freed = Time::Real();
    ASSERT_TRUE(HearEachOther(ann, bob));
    RecordProperty("SecondsFromTheFreeingToTheVoice", std::to_string(Time::Real() - freed));
    EXPECT_EQ(log.Count(fmt::format("\"{}\" {}", bob.Me().UUID(), refusal)), 1);
    if (strangersLeave) {
        EXPECT_THAT(ConnectionsOf(ann), ElementsAre(ConnectionOf(ann, bob)));
    }
}

INSTANTIATE_TEST_SUITE_P(Strangers, VoipSlotTest, testing::Bool(),
                         [](const auto& leave) { return leave.param ? "Leave" : "StayAndNeverAnswer"; });

TEST_F(VoipManagerTest, ACallNotConnectedInTimeIsHungUpAndOneAnsweredWithWhatCannotBeReadWaitsForItsDeadline) {
    const ConnectDeadline deadline(1);
    RoomClient& ann = AddSpeaker(400);
    Gather({&ann});
    RawPeer silent(TcpAddress()), refusing(TcpAddress());
    for (RawPeer* member : {&silent, &refusing}) member->Join(ann.Room());
    ASSERT_TRUE(StepUntil([&] { return ann.Peers().size() == 2; }));
    const double asked = Time::Real();
    Ask(silent, ann, silent.record.uuid);
    const NetworkId call = Ask(refusing, ann, refusing.record.uuid);

    // One answers with what cannot be read, which is passed over; both are hung up at the deadline.
    const auto hungUp = [&](const RawPeer& member) {
        return log.Count(fmt::format("Hanging up the voice connection with \"{}\": it was not connected within 1 s.",
                                     member.record.uuid));
    };
    refusing.Write(Frame(call, Messaging::ComponentIdExtensions::GetComponentId<VoipPeerConnection>(),
                         ToJson(Implementations::SignallingMessage::FromSessionDescription({"answer", "v=0"}))));
    ASSERT_TRUE(StepUntil([&] { return log.Count("Failed to set remote description") == 1; }));
    EXPECT_THAT(ConnectionsOf(ann), SizeIs(2));
    ASSERT_TRUE(StepUntil([&] { return hungUp(silent) == 1 && hungUp(refusing) == 1; }));
    EXPECT_GE(Time::Real() - asked, 1);
    EXPECT_THAT(ConnectionsOf(ann), IsEmpty());

    // They came after Ann, so she does not call them again; one that asks again is called.
    const double end = Time::Real() + 2 * VoipPeerConnectionManager::FirstRetryDelay;
    ASSERT_TRUE(StepUntil([&] { return Time::Real() > end; }));
    EXPECT_THAT(ConnectionsOf(ann), IsEmpty());
    const NetworkId again = Ask(silent, ann, silent.record.uuid);
    ASSERT_TRUE(StepUntil([&] { return ConnectionsOf(ann).size() == 1; }));
    EXPECT_EQ(ConnectionsOf(ann).front()->Id(), again);
}

/// A member, Mallory, who sends what she likes in others' names, while Bob joins Ann.
class ForgeryTest : public VoipManagerTest {
protected:
    ForgeryTest() {
        // Of the two, the one of the lower uuid is there first, so that a request crossing Bob's is one he answers.
        RoomClient& one = AddPeer("One");
        RoomClient& other = AddPeer("Other");
        const bool oneFirst = one.Me().UUID() < other.Me().UUID();
        ann = oneFirst ? &one : &other;
        bob = oneFirst ? &other : &one;
        Gather({ann});
        mallory.Join(ann->Room());
        EXPECT_TRUE(StepUntil([&] { return ann->Peers().size() == 1; }));
    }

    void GiveVoice(RoomClient& peer, double hertz) {
        voices.Speaking(Tone(tones[&peer] = hertz))(peer.Object());
        Step();
    }

    /// Has Mallory send the call a session description.
    void Describe(NetworkId call, std::string type, std::string sdp) {
        mallory.Write(Frame(call, Messaging::ComponentIdExtensions::GetComponentId<VoipPeerConnection>(),
                            ToJson(Implementations::SignallingMessage::FromSessionDescription({type, sdp}))));
    }

    /// Runs frames, with `forge` before each, until Ann and Bob hear each other, for at most 30 s.
    bool HearEachOtherDespite(const std::function<void()>& forge) {
        const double start = Time::Real();
        const bool heard = StepUntil(
            [&] {
                forge();
                return Hears(*ann, *bob, tones.at(bob)) && Hears(*bob, *ann, tones.at(ann));
            },
            30s);
        RecordProperty("SecondsToTheVoice", std::to_string(Time::Real() - start));
        return heard;
    }

    RoomClient* ann = nullptr;
    RoomClient* bob = nullptr;
    RawPeer mallory{TcpAddress()};
};

TEST_F(ForgeryTest, RequestsUnderTheNewcomersNameAgainAndAgainNeitherReplaceNorBlockItsOwn) {
    GiveVoice(*ann, 400);
    GiveVoice(*bob, 700);
    Join(*bob, *ann);
    // From the moment Bob has asked, Mallory asks in his name every few frames, and answers each call at once.
    int frames = 0;
    EXPECT_TRUE(HearEachOtherDespite([&] {
        if (frames++ % 4 == 0) Describe(Ask(mallory, *ann, bob->Me().UUID()), "answer", "v=0");
    }));
    // Once Bob's call is up, the others under his name are hung up, and later requests are ignored.
    for (int i = 0; i < 10; ++i) Describe(Ask(mallory, *ann, bob->Me().UUID()), "answer", "v=0");
    Settle({ann, bob});
    EXPECT_THAT(ConnectionsOf(*ann), ElementsAre(ConnectionOf(*ann, *bob)));
    EXPECT_EQ(ConnectionOf(*ann, *bob)->Id(), ConnectionOf(*bob, *ann)->Id());
}

TEST_F(ForgeryTest, DescriptionsThatDoNotFitTheCallAreIgnoredAndItStillConnects) {
    GiveVoice(*ann, 400);
    GiveVoice(*bob, 700);
    Join(*bob, *ann);
    // Until the two hear each other, Mallory sends their call an offer and an answer, and ones that cannot be read.
    EXPECT_TRUE(HearEachOtherDespite([&] {
        const VoipPeerConnection* call = ConnectionOf(*bob, *ann);
        if (!call) return;
        for (const char* type : {"offer", "answer"}) {
            Describe(call->Id(), type, "v=0");
            Describe(call->Id(), type, ToJson(std::string(200, 'x')));
        }
    }));
    EXPECT_GT(log.Count("that does not fit the call with"), 0);
    EXPECT_EQ(log.Count("Hanging up"), 0);
}

TEST_F(ForgeryTest, ARequestThatCrossesTheNewcomersOwnLeavesItAndAfterAHangUpTheNewcomerAsksAgain) {
    // Bob asks Ann before she has a voice, so his request stays unanswered, and Mallory's in Ann's name crosses it.
    GiveVoice(*bob, 700);
    Join(*bob, *ann);
    ASSERT_TRUE(StepUntil([&] { return ConnectionOf(*bob, *ann) != nullptr; }));
    const NetworkId own = ConnectionOf(*bob, *ann)->Id();
    const NetworkId forged = Ask(mallory, *bob, ann->Me().UUID());
    const auto callsWithAnn = [&] {
        std::unordered_set<NetworkId> ids;
        for (const auto* call : ConnectionsOf(*bob)) {
            if (call->PeerUuid() == ann->Me().UUID()) ids.insert(call->Id());
        }
        return ids;
    };
    ASSERT_TRUE(StepUntil([&] { return callsWithAnn().size() == 2; }));
    EXPECT_EQ(callsWithAnn(), (std::unordered_set{own, forged}));

    // Both calls go unanswered and are hung up; Bob, the newcomer, asks again, and Ann, who has a voice now, answers.
    const ConnectDeadline deadline(3);
    GiveVoice(*ann, 400);
    EXPECT_TRUE(HearEachOtherDespite([] {}));
    EXPECT_EQ(log.Count(fmt::format("Hanging up the voice connection with \"{}\"", ann->Me().UUID())), 2);
}

class RelayedVoipTest : public VoipManagerTest {
protected:
    RelayedVoipTest() : VoipManagerTest(LoopbackOnly(/*relayOnly=*/true)) {}
};

TEST_F(RelayedVoipTest, TheRoomNamesTheRelayAndABadValueLeavesTheListAsItWas) {
    const TurnServer turn;
    StartServer({.iceServers = ToJson(VoipPeerConnectionManager::IceServerDetailsCollection{
                     {{turn.Uri("turn:127.0.0.1:{}"), turn.Username, turn.Password}}})});
    RoomClient& a = AddSpeaker(400);
    RoomClient& b = AddSpeaker(700);
    Gather({&a, &b});
    EXPECT_TRUE(HearEachOther(a, b));

    // A bad list in the room leaves the list as it was: the relay still serves, and its password is never logged.
    b.Leave();
    a.Room().Set("ice-servers", R"({"servers":[{"uri":7,"password":"open-sesame"}]})");
    Settle({&a, &b});
    Join(b, a);
    EXPECT_TRUE(HearEachOther(a, b));
    EXPECT_EQ(log.Count(turn.Password), 0);
    EXPECT_THAT(log.TakeErrors(), AllOf(Not(IsEmpty()), Each(HasSubstr("ice-servers"))));
}

}  // namespace
}  // namespace Vorn::Testing
