/*
 * Measures how much a room member can make the application's peer write to its log. Each road is a
 * kind of message, sent many times over by a raw member or by strangers who come and go. The log
 * is emptied before a road starts and counted after it, and on both sides the test waits for a
 * mark from the member to arrive, so that the entries fall to the right road. Only the number of
 * lines is checked; bytes and time are recorded for the report.
 */
#include <chrono>

#include <fmt/core.h>

#include "apps/vorn/peer.h"
#include "apps/vorn/scenes/scenes.h"
#include "support/rooms/raw_peer.h"
#include "support/rooms/room_test.h"
#include "support/voip/voices.h"
#include "vorn/samples/objects/spawning/network_spawner.h"

namespace Vorn::Testing {
namespace {

namespace ComponentIdExtensions = Messaging::ComponentIdExtensions;
using Rooms::RoomClient;

/// The application's peer in a room, beside a raw member that sends whatever a road to its log takes.
class LogRoadsTest : public RoomTest {
protected:
    LogRoadsTest() {
        voices.Say(ann, Tone(400));
        Step(3);
    }

    /// How many entries of the peer's are not yet taken, and their bytes. The server's, which share the log here, name
    /// the connection first.
    std::pair<std::size_t, std::size_t> TakeEntries() {
        std::size_t count = 0;
        std::size_t bytes = 0;
        for (const auto level :
             {Log::Level::Information, Log::Level::Warning, Log::Level::Error, Log::Level::Exception}) {
            for (const std::string& entry : log.Take(level)) {
                if (entry.starts_with("tcp://")) continue;
                ++count;
                // One byte is added to each entry's text, as for a line end.
                bytes += entry.size() + 1;
            }
        }
        return {count, bytes};
    }

    /// Waits until the peer has had all that the member sent so far: the server relays a member's messages in order.
    void AwaitMember() {
        // The mark is a new number at every call, so a value left from an earlier call cannot end
        // the wait too soon.
        member->record.properties.Set("mark", std::to_string(++marks));
        member->Request({Rooms::Messages::Types::UpdatePeer, member->record});
        ASSERT_TRUE(StepUntil([&] {
            const Rooms::IPeer* seen = ann.FindPeer(member->record.uuid);
            return seen && (*seen)["mark"] == std::to_string(marks);
        }));
    }

    // Empty until the test has created the room that the member is to join.
    std::optional<RawPeer> member;
    int marks = 0;
    Voices voices{world};
    // The scenes are registered before the peer is added. This initialiser runs ahead of the
    // constructor's body, which already lets the peer speak.
    RoomClient& ann = [this]() -> RoomClient& {
        for (SceneDefinition& scene : App::AllScenes()) world.RegisterScene(std::move(scene));
        return App::AddPeer(world.ActiveScene(), {.server = TcpAddress()}).Require<RoomClient>();
    }();
};

// Builds a request addressed to the peer's own voice manager. Each has a fresh connection id, so
// even requests under one and the same uuid are never identical.
std::string VoiceRequest(const RoomClient& peer, const std::string& uuid) {
    return Frame(peer.Me().NetworkObjectId(), ComponentIdExtensions::GetComponentId<Voip::VoipPeerConnectionManager>(),
                 ToJson(Voip::VoipPeerConnectionManager::Message{"RequestPeerConnection",
                                                                 Messaging::NetworkId::Unique(), uuid}));
}

TEST_F(LogRoadsTest, WhateverAMemberSendsThePeersLogGrowsByAFewLinesOnEachRoad) {
    CreateRoom(ann);
    const struct {
        const char* road;
        int messages;
        std::function<void(const RoomClient& peer, int i)> send;
    } roads[] = {
        {"a voice request under a name not in the room", 2000,
         [this](const RoomClient& peer, int) { member->Write(VoiceRequest(peer, "stranger")); }},
        {"voice requests under a new name each", 2000,
         [this](const RoomClient& peer, int i) { member->Write(VoiceRequest(peer, fmt::format("stranger {}", i))); }},
        {"a spawn message that is not JSON", 2000,
         [this](const RoomClient&, int) {
             // The frame has the spawner's real address, so that the text gets as far as the
             // spawner and fails only there, as JSON.
             member->Write(Frame(Samples::NetworkSpawner::FixedId,
                                 ComponentIdExtensions::GetComponentId<Samples::NetworkSpawner>(), "not JSON"));
         }},
        {"a peer record whose avatar id cannot be read, changed at every update", 500,
         [this](const RoomClient&, int i) {
             member->record.properties.Set("vorn.avatar.prefab", "unknown");
             // The number makes each record differ from the last, from "not an id 0" to "not an id
             // 499", so that no update can be passed over as unchanged.
             member->record.properties.Set("vorn.avatar.networkid", fmt::format("not an id {}", i));
             member->Request({Rooms::Messages::Types::UpdatePeer, member->record});
         }},
        {"a room record that cannot be spawned, changed at every update", 500,
         [this](const RoomClient& peer, int i) {
             Rooms::Messages::RoomInfo update;
             update.uuid = peer.Room().UUID();
             update.name = peer.Room().Name();
             update.joincode = peer.Room().JoinCode();
             update.publish = peer.Room().Publish();
             // The properties that the peer knows at this moment are sent along, so that the
             // update adds a key to the room's record and does not stand for an emptied room.
             for (const auto& [key, value] : peer.Room()) update.properties.Set(key, value);
             update.properties.Set(fmt::format("SpawnedObject-{}", i), "not a record");
             member->Request({Rooms::Messages::Types::UpdateRoom, update});
         }},
        {"strangers who join and leave", 60,
         [this](const RoomClient& peer, int) {
             // The stranger lives for this one call: it goes out of scope at the end, which is its
             // leaving. The wait before that makes sure that the peer has seen it come.
             RawPeer stranger(TcpAddress());
             stranger.Join(peer.Room());
             ASSERT_TRUE(StepUntil([&] { return peer.FindPeer(stranger.record.uuid) != nullptr; }));
         }},
    };
    member.emplace(TcpAddress());
    member->Join(ann.Room());

    for (const auto& [road, messages, send] : roads) {
        SCOPED_TRACE(road);
        AwaitMember();
        // The result is dropped on purpose: this clears away what the set-up or the road before
        // has logged.
        TakeEntries();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < messages; ++i) send(ann, i);
        // The mark follows the last message on the same connection, so once it is seen the
        // member's messages have been relayed. The time taken includes this wait.
        AwaitMember();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const auto [lines, bytes] = TakeEntries();
        // The first eight of a sender, a count at each power of two, and the counts of those gone.
        EXPECT_LE(lines, 40U);
        RecordProperty(fmt::format("{}: messages, log lines, log bytes, seconds", road),
                       fmt::format("{} {} {} {:.3f}", messages, lines, bytes, seconds));
    }
}

}  // namespace
}  // namespace Vorn::Testing
