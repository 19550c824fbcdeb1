#include <set>
#include <unordered_set>

#include <fmt/core.h>

#include "support/rooms/raw_peer.h"
#include "support/rooms/room_test.h"
#include "vorn/logging/log_collector.h"
#include "vorn/logging/log_manager.h"
#include "vorn/samples/objects/spawning/network_spawner.h"

namespace Vorn::Testing {
namespace {

using namespace Samples;
using Messaging::NetworkId;
using Rooms::RoomClient;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing::UnorderedElementsAreArray;

struct Marker final : Component, ISpawnable {
    void SetId(NetworkId value) override { id = value; }
    void OnSpawned(bool isLocal) override { local = isLocal; }

    NetworkId id;
    std::optional<bool> local;
};

class SpawnerTest : public RoomTest {
protected:
    RoomClient& AddSpawningPeer(std::string name) {
        return AddPeer(std::move(name), [this](SceneObject& peer) {
            auto& spawner = peer.AddChild("Spawner").Add<NetworkSpawner>();
            spawner.catalogue = {{hollow, marker}};
        });
    }

    static std::vector<Marker*> Markers(const RoomClient& peer) { return peer.Object().FindAllInSubtree<Marker>(); }

    static std::vector<NetworkId> Ids(const RoomClient& peer) {
        std::vector<NetworkId> ids;
        for (const Marker* found : Markers(peer)) ids.push_back(found->id);
        return ids;
    }

    /// What somebody who joins now is given.
    std::vector<NetworkId> IdsOfLateJoiner() {
        RoomClient& late = AddSpawningPeer("Late");
        Join(late, ann);
        return Ids(late);
    }

    NetworkId SpawnPersistent(const RoomClient& peer) {
        return NetworkSpawner::SpawnPersistent(peer, marker).Require<Marker>().id;
    }

    ObjectTemplate hollow{"Hollow", [](SceneObject&) {}};
    ObjectTemplate marker{"Marker", [](SceneObject& object) { object.Add<Marker>(); }};
    RoomClient& ann = AddSpawningPeer("Ann");
    RoomClient& bob = AddSpawningPeer("Bob");
};

TEST_F(SpawnerTest, APlainSpawnReachesThosePresentAndAPersistentOneALateJoinerToo) {
    EXPECT_EQ(NetworkSpawner::FixedId, NetworkId::Parse("a369-2643-7725-a971"));
    Gather({&ann, &bob});
    const NetworkId plain = NetworkSpawner::Spawn(ann, marker).Require<Marker>().id;
    const NetworkId kept = SpawnPersistent(ann);
    Settle({&ann, &bob});

    for (const RoomClient* peer : {&ann, &bob}) {
        EXPECT_THAT(Ids(*peer), ElementsAre(plain, kept));
        for (const Marker* copy : Markers(*peer)) EXPECT_EQ(copy->local, peer == &ann);
    }
    EXPECT_EQ(bob.Room()["SpawnedObject-" + kept.ToString()], R"({"catalogueIndex":1,"networkId":{"a":)" +
                                                                  std::to_string(kept.a) + R"(,"b":)" +
                                                                  std::to_string(kept.b) + "}}");
    EXPECT_THAT(IdsOfLateJoiner(), ElementsAre(kept));
}

TEST_F(SpawnerTest, EveryCopyIsRecordedAsAnEvent) {
    RoomClient& cat = AddPeer("Cat", [this](SceneObject& peer) {
        peer.Add<Logging::LogManager>();
        peer.Add<Logging::LogCollector>().StartCollection();
        auto& spawner = peer.Add<NetworkSpawner>();
        spawner.catalogue = {{hollow, marker}};
    });
    Gather({&ann, &cat});
    const NetworkId own = SpawnPersistent(cat);
    const NetworkId other = NetworkSpawner::Spawn(ann, marker).Require<Marker>().id;
    Settle({&ann, &cat});
    cat.Object().DestroyNow();

    std::string records;
    for (const auto& file : std::filesystem::directory_iterator(dataDirectory.Path())) records += ReadFile(file.path());
    const std::string event = R"("event":"SpawnObject","arg1":1,"arg2":")";
    EXPECT_THAT(records, HasSubstr(event + own.ToString() + R"(","arg3":true})"));
    EXPECT_THAT(records, HasSubstr(event + other.ToString() + R"(","arg3":false})"));
}

TEST_F(SpawnerTest, PersistentSpawnsInTheSameFrameAllSurvive) {
    RoomClient& cat = AddSpawningPeer("Cat");
    Gather({&ann, &bob, &cat});
    const std::vector ids{SpawnPersistent(ann), SpawnPersistent(bob), SpawnPersistent(cat)};

    // Each write replaces the one before, and each round of writing back, at most one a second, adds at least one
    // record.
    for (std::size_t round = 0; round < 2 * ids.size(); ++round) {
        Step(1, 1s);
        Settle({&ann, &bob, &cat});
    }
    for (const RoomClient* peer : {&ann, &bob, &cat}) EXPECT_THAT(Ids(*peer), UnorderedElementsAreArray(ids));
    EXPECT_THAT(IdsOfLateJoiner(), UnorderedElementsAreArray(ids));
}

TEST_F(SpawnerTest, ARecordThatAnUpdateOvertakesIsWrittenAgainButOnlyToItsOwnRoom) {
    Gather({&ann, &bob});
    // Bob's update of the room overtakes Ann's record of a spawn; she writes it again, and both stand.
    ann.SetEnabled(false);  // It still receives, but sends nothing.
    const NetworkId id = SpawnPersistent(ann);
    bob.Room().Set("weather", "fair");
    ASSERT_TRUE(StepUntil([&] { return ann.Room()["weather"].has_value(); }));
    ann.SetEnabled(true);
    Settle({&ann, &bob});
    EXPECT_THAT(Ids(bob), ElementsAre(id));
    EXPECT_EQ(bob.Room()["weather"], "fair");

    // In a room of her own, Ann writes it nowhere, and has none of the old room's objects.
    CreateRoom(ann, "Elsewhere");
    Settle({&ann});  // A record wrongly written again to this room would be at the server by now.
    EXPECT_THAT(IdsOfLateJoiner(), IsEmpty());
    EXPECT_THAT(Ids(ann), IsEmpty()) << "what belongs to a room is put away when it is left";
}

TEST_F(SpawnerTest, BadRecordsCostOnlyThemselves) {
    CreateRoom(ann);
    ann.Room().Set("SpawnedObject-1", "not a record");
    ann.Room().Set("SpawnedObject-2", R"({"catalogueIndex":2,"networkId":{"a":0,"b":2}})");
    ann.Room().Set("SpawnedObjects", R"({"catalogueIndex":1,"networkId":{"a":0,"b":3}})");
    int laterListenerCalls = 0;
    const auto listener = ann.OnRoomUpdated.AddListener([&](auto&) { ++laterListenerCalls; });
    Settle({&ann});
    ann.OnRoomUpdated.RemoveListener(listener);

    EXPECT_THAT(Ids(ann), ElementsAre(NetworkId(3)));
    EXPECT_EQ(laterListenerCalls, 1);
    EXPECT_THAT(log.TakeErrors(), SizeIs(2));
}

TEST_F(SpawnerTest, OthersCannotSpawnBeyondTheLimitByEitherRoad) {
    Gather({&ann, &bob});
    constexpr int RemoteLimit = 3;
    bob.Object().FindInSubtree<NetworkSpawner>()->remoteLimit = RemoteLimit;
    // Ann spawns four plainly and four persistently; Bob makes three of them all told, and his own one besides.
    for (int i = 0; i < 4; ++i) {
        NetworkSpawner::Spawn(ann, marker);
        SpawnPersistent(ann);
    }
    Settle({&ann, &bob});
    NetworkSpawner::Spawn(bob, marker);
    EXPECT_THAT(Ids(bob), SizeIs(RemoteLimit + 1));
    EXPECT_EQ(log.Count("no more are made"), 1);
}

TEST_F(SpawnerTest, ASpawnMessageForAnIdThatStandsMakesNothing) {
    Gather({&ann, &bob});
    const NetworkId own = SpawnPersistent(bob);
    const NetworkId others = NetworkId::Unique();
    // A member sends, twice each, the spawn of an object under the id of Bob's own and under an id of its own.
    NetworkSpawner& spawner = *bob.Object().FindInSubtree<NetworkSpawner>();
    for (const NetworkId id : {own, own, others, others}) {
        const NetworkSpawner::Message spawn{1, id};
        spawner.ProcessMessage(Messaging::ReferenceCountedSceneGraphMessage::Rent(ToJson(spawn)));
    }
    // Bob keeps his own, and holds one copy of the other.
    ASSERT_THAT(Markers(bob), SizeIs(2));
    EXPECT_THAT(Ids(bob), testing::UnorderedElementsAre(own, others));
    EXPECT_EQ(spawner.Find(own)->Find<Marker>()->local, true);
}

TEST_F(SpawnerTest, TheLimitCountsWhatStandsInThisRoomAndARecordLeftOutIsMadeWhenThereIsRoom) {
    bob.Object().FindInSubtree<NetworkSpawner>()->remoteLimit = 3;
    // In each of two rooms, Bob makes three of Ann's four: the first room's, left behind, do not count.
    for (const char* room : {"First", "Second"}) {
        CreateRoom(ann, room);
        Join(bob, ann);
        for (int i = 0; i < 4; ++i) SpawnPersistent(ann);
        Settle({&ann, &bob});
        EXPECT_THAT(Ids(bob), SizeIs(3)) << room;
        EXPECT_THAT(Ids(ann), SizeIs(4)) << room;
    }
    EXPECT_EQ(log.Count("no more are made"), 2);

    // One of Bob's copies goes, as a toy that burns out would. The record left out is made in its place at once, with
    // no change of the room to prompt it.
    const NetworkId gone = Markers(bob).front()->id;
    Markers(bob).front()->Object().Destroy();
    std::vector<NetworkId> expected = Ids(ann);
    std::erase(expected, gone);
    ASSERT_TRUE(StepUntil([&] { return Ids(bob).size() == 3; }));
    EXPECT_THAT(Ids(bob), UnorderedElementsAreArray(expected));
}

TEST_F(SpawnerTest, WhatAFilterRefusesIsNotMadeNorCountedIsMadeOnceItIsAdmittedAndCanLeaveTheRoom) {
    auto& spawner = *bob.Object().FindInSubtree<NetworkSpawner>();
    std::unordered_set<NetworkId> standing;
    spawner.remoteLimit = 1;
    spawner.FilterRecords(marker, [&](NetworkId id) { return standing.contains(id); });
    Gather({&ann, &bob});
    const NetworkId first = SpawnPersistent(ann);
    const NetworkId second = SpawnPersistent(ann);
    standing = {second};
    Settle({&ann, &bob});
    EXPECT_THAT(Ids(bob), ElementsAre(second)) << "the first, refused, takes no room";

    // What stands changes, the records do not: on the next pruning the copies follow.
    standing = {first};
    spawner.Prune(false);
    Step();
    EXPECT_THAT(Ids(bob), ElementsAre(first));

    // Once Ann has gone, who would write hers again, Bob takes the refused record out of the room.
    ann.Leave();
    Settle({&ann, &bob});
    spawner.Prune(true);
    Settle({&bob});
    EXPECT_TRUE(bob.Room()["SpawnedObject-" + first.ToString()]);
    EXPECT_FALSE(bob.Room()["SpawnedObject-" + second.ToString()]);
}

TEST_F(SpawnerTest, AfterALeaveAndAReturnEveryPeerHoldsTheSameObjectsInTheSamePlaces) {
    Gather({&ann, &bob});
    const std::string room = bob.Room().UUID();
    const NetworkId plain = NetworkSpawner::Spawn(bob, marker).Require<Marker>().id;
    const NetworkId kept = SpawnPersistent(ann);
    Settle({&ann, &bob});
    // Ann's object is moved, on both peers, as its owner's poses would move it.
    const auto copyOf = [](const RoomClient& peer, NetworkId id) -> Marker& {
        const auto copies = Markers(peer);
        const auto found = std::ranges::find(copies, id, &Marker::id);
        if (found == copies.end()) throw std::logic_error("No copy of " + id.ToString());
        return **found;
    };
    for (const RoomClient* peer : {&ann, &bob}) copyOf(*peer, kept).GetTransform().SetLocalPosition({1, 2, 3});

    // Away, Ann shows nothing of the room, and neither does a room of her own.
    ann.Leave();
    Settle({&ann, &bob});
    EXPECT_THAT(Ids(ann), IsEmpty());
    CreateRoom(ann, "Elsewhere");
    EXPECT_THAT(Ids(ann), IsEmpty());
    EXPECT_THAT(IdsOfLateJoiner(), IsEmpty());

    // Back, she holds what Bob holds, where he holds it, and hers is still her own.
    Join(ann, bob);
    Settle({&ann, &bob});
    for (const RoomClient* peer : {&ann, &bob}) {
        EXPECT_THAT(Ids(*peer), UnorderedElementsAreArray({plain, kept}));
        EXPECT_THAT(copyOf(*peer, kept).GetTransform().LocalPosition(), IsNear({1, 2, 3}));
    }
    EXPECT_EQ(copyOf(ann, kept).local, true);

    // The room ends with its last member. Who comes back under its uuid finds a new room, and keeps nothing of the old.
    ann.Leave();
    bob.Leave();
    Settle({&ann, &bob});
    ann.Join(*Guid::Parse(room));
    ASSERT_TRUE(StepUntil([&] { return ann.JoinedRoom(); }));
    Settle({&ann});
    EXPECT_THAT(Ids(ann), IsEmpty());
    EXPECT_THAT(IdsOfLateJoiner(), IsEmpty());
}

TEST_F(SpawnerTest, WhatAPeerSendsInAnswerToOthersUpdatesIsItsOwnRecordsAtMostOnceASecond) {
    CreateRoom(ann);
    const NetworkId own = SpawnPersistent(ann);
    const std::string key = "SpawnedObject-" + own.ToString();
    Settle({&ann});
    RawPeer member(TcpAddress());
    member.Join(ann.Room());
    member.Take(Rooms::Messages::Types::UpdateRoom);  // It reads all that comes from now on.
    ASSERT_TRUE(StepUntil([&] { return ann.FindPeer(member.record.uuid) != nullptr; }));

    // For a second of the peer's clock the member sends fifty updates of the room, each without Ann's record.
    Rooms::Messages::RoomInfo update;
    update.name = ann.Room().Name();
    update.uuid = ann.Room().UUID();
    update.joincode = ann.Room().JoinCode();
    for (int i = 0; i < 1'000; ++i) update.properties.Set(fmt::format("note-{}", i), std::string(100, 'x'));
    constexpr int Updates = 50;
    std::set<std::string> heard;
    const auto listener =
        ann.OnRoomUpdated.AddListener([&](auto& room) { heard.insert(room["weather"].value_or("")); });
    std::size_t sent = 0;
    for (int i = 0; i < Updates; ++i) {
        update.properties.Set("weather", std::to_string(i));
        const std::string frame = Frame({Rooms::Messages::Types::UpdateRoom, update});
        member.Write(frame);
        sent += frame.size();
        ASSERT_TRUE(StepUntil([&] { return heard.contains(std::to_string(i)); }));
        Step(1, 20ms);
    }
    ann.OnRoomUpdated.RemoveListener(listener);
    Step(1, 1s);  // A second after the last answer, the next.
    Settle({&ann});

    // What the server passed on from Ann is each update of hers, which alone hold her record.
    std::size_t answers = 0;
    std::size_t answered = 0;
    ASSERT_TRUE(StepUntil([&] {
        while (auto heard = member.Take(Rooms::Messages::Types::UpdateRoom)) {
            if (!heard->args.properties[key]) continue;
            ++answers;
            answered += ToJson(heard->args).size();
        }
        return answers > 0;
    }));
    EXPECT_LE(answers, 3U) << "one at the first update that lacks it, and one a second after each";
    EXPECT_EQ(ann.Room()[key], ToJson(NetworkSpawner::Message{1, own})) << "and the record is back in the room";
    RecordProperty("member_bytes", std::to_string(sent));
    RecordProperty("answer_bytes", std::to_string(answered));
}

TEST_F(SpawnerTest, AFloodOfBadRecordsIsReadAndReportedOnceWhileItStandsUnchanged) {
    Gather({&ann, &bob});
    // Close to the largest record that the server takes.
    constexpr int Records = 9'000;
    for (int i = 0; i < Records; ++i) {
        ann.Room().Set(fmt::format("SpawnedObject-{:08}", i), R"({"catalogueIndex":7,"networkId":{"a":1,"b":2}})");
    }
    Settle({&ann, &bob});
    // Each peer writes the first few, then a line at each power of two with the count.
    const auto errors = log.TakeErrors();
    EXPECT_THAT(errors, SizeIs(testing::AllOf(testing::Ge(2 * 16U), testing::Le(2 * 32U))));
    EXPECT_THAT(errors, Contains(HasSubstr("(8192 of records of the room that cannot be spawned")));
    // Other updates of the room leave the flood unread.
    for (int update = 0; update < 5; ++update) {
        ann.Room().Set("weather", std::to_string(update));
        Settle({&ann, &bob});
    }
    EXPECT_EQ(bob.Room()["weather"], "4");
    EXPECT_EQ(log.Count("SpawnedObject-"), 0) << "nothing is read again";

    // A record mended, one emptied and one made bad in another way are read again; the mended one is spawned.
    ann.Room().Set("SpawnedObject-00000000", R"({"catalogueIndex":1,"networkId":{"a":1,"b":2}})");
    ann.Room().Set("SpawnedObject-00000001", "");
    ann.Room().Set("SpawnedObject-00000002", "not a record");
    Settle({&ann, &bob});
    EXPECT_THAT(log.TakeErrors(), ElementsAre(HasSubstr("SpawnedObject-00000002"), HasSubstr("SpawnedObject-00000002")))
        << "only the changed records are read, on each peer";
    EXPECT_EQ(log.Count("SpawnedObject-"), 0) << "and the one that is spawned is not written to the log";
    EXPECT_THAT(Ids(bob), ElementsAre(NetworkId(1, 2)));
}

TEST_F(SpawnerTest, WhatCannotBeSpawnedThrowsAndReachesNobody) {
    Gather({&ann, &bob});
    const ObjectTemplate stranger("Marker", [](SceneObject& object) { object.Add<Marker>(); });
    for (const ObjectTemplate& recipe : {stranger, hollow}) {
        EXPECT_THROW(NetworkSpawner::Spawn(ann, recipe), std::logic_error);
        EXPECT_THROW(NetworkSpawner::SpawnPersistent(ann, recipe), std::logic_error);
    }
    EXPECT_THROW(NetworkSpawner::Spawn(AddPeer("Without a spawner"), marker), std::logic_error);
    Settle({&ann, &bob});
    for (const RoomClient* peer : {&ann, &bob}) EXPECT_EQ(peer->Object().Child(0).ChildCount(), 0U);
    EXPECT_THAT(log.TakeErrors(), IsEmpty());

    // A spawner finds the room client above it by itself; one that has none above it cannot work.
    world.ActiveScene().AddObject("Unwired", [](SceneObject& object) {
        object.Add<Messaging::NetworkScene>();
        object.Add<NetworkSpawner>();
    });
    Step(3);
    EXPECT_THAT(log.TakeErrors(), ElementsAre(HasSubstr("needs a Vorn.Rooms.RoomClient")));
}

}  // namespace
}  // namespace Vorn::Testing
