/*
 * Turns catalogue templates into scene objects by three roads: a local call, another peer's
 * message, and a record in the room's properties. All of them end in `Instantiate`, which enters
 * the object in `instances` under its id and the current room. `records` holds what was read of
 * the room and `rooms` which room is current, so `FollowRoom` has to run before either is relied
 * on. What cannot be done at once, a record over the limit or an answer sent too early, is left in
 * `records`, and `OnFrame` tries it again.
 */
#include "vorn/samples/objects/spawning/network_spawner.h"

#include <fmt/core.h>

namespace Vorn::Samples {
namespace {

using Messaging::NetworkScene;
using Outcome = RoomRecords::Outcome;

}  // namespace

NetworkSpawner* NetworkSpawner::FindNetworkSpawner(const NetworkScene& scene) {
    return scene.Object().FindInSubtree<NetworkSpawner>();
}

SceneObject& NetworkSpawner::Spawn(const Component& caller, const ObjectTemplate& recipe) {
    return NetworkScene::RequireInPeer<NetworkSpawner>(caller).Spawn(recipe);
}

SceneObject& NetworkSpawner::SpawnPersistent(const Component& caller, const ObjectTemplate& recipe) {
    return NetworkScene::RequireInPeer<NetworkSpawner>(caller).SpawnPersistent(recipe);
}

SceneObject& NetworkSpawner::Spawn(const ObjectTemplate& recipe) {
    // `context` is set in `OnFirstFrame`. Checking it before anything is made avoids an object
    // that stands here and that no other peer hears of.
    if (!context) throw std::logic_error("The NetworkSpawner has not registered with a router yet.");
    const Message record = NewRecord(recipe, NetworkScene::GenerateUniqueId());
    // Made here before it is sent: if `Instantiate` throws, no message has gone out.
    SceneObject& object = Instantiate(record.catalogueIndex, record.networkId, true);
    context.SendJson(record);
    return object;
}

SceneObject& NetworkSpawner::SpawnPersistent(const ObjectTemplate& recipe) {
    return SpawnPersistent(recipe, NetworkScene::GenerateUniqueId());
}

SceneObject& NetworkSpawner::SpawnPersistent(const ObjectTemplate& recipe, Messaging::NetworkId networkId) {
    // Asked for first, since `Record` needs the client too and would otherwise throw when the
    // object already stands.
    RequireRoomClient();
    const Message record = NewRecord(recipe, networkId);
    SceneObject& object = Instantiate(record.catalogueIndex, record.networkId, true);
    // No message is sent: the other peers make the object when they read the property in a room
    // update.
    Record(record.networkId);
    return object;
}

void NetworkSpawner::Withdraw(Messaging::NetworkId networkId) {
    if (SpawnedInstances::Instance* instance = instances.Find(networkId)) instance->recorded = false;
    // Without this, the next `Answer` after an update that lacks the record would write it back.
    records.Disown(networkId);
    const std::string key = SpawnRecordKey(networkId);
    if (roomClient && roomClient->Room()[key]) roomClient->Room().Set(key, "");
}

bool NetworkSpawner::Record(Messaging::NetworkId networkId) {
    Rooms::RoomClient& client = RequireRoomClient();
    FollowRoom(client.Room());
    SpawnedInstances::Instance* instance = instances.Find(networkId);
    // Refuses an id never entered, an object already destroyed, an instance made for another peer,
    // and one of a room other than the current one.
    if (!instance || !instance->object || instance->remote || instance->room != rooms.Current()) return false;
    const Message record{instance->catalogueIndex, networkId};
    instance->recorded = true;
    client.Room().Set(SpawnRecordKey(networkId), ToJson(record));
    // `own` can hold several entries for a room, so the old one goes before the new one is added;
    // recording twice still leaves one.
    records.Disown(networkId);
    if (client.JoinedRoom()) records.Own(client.Room().UUID(), record);
    return true;
}

SceneObject& NetworkSpawner::Instantiate(int i, Messaging::NetworkId networkId, bool local) {
    // With three templates, 0 to 2 pass, and -1 and 3 throw. The index may come from another peer,
    // so it is checked before it is used.
    if (i < 0 || i >= std::ssize(catalogue.templates)) {
        throw std::out_of_range(fmt::format("The catalogue has no template {} to spawn.", i));
    }
    // Brings `rooms` up to date first, because the instance is entered below under
    // `rooms.Current()`.
    if (roomClient) FollowRoom(roomClient->Room());
    SceneObject& object = Object().AddChild(catalogue.templates[i]);
    ISpawnable* spawnable = NetworkSpawnerExtensions::GetSpawnableInChildren(object);
    if (!spawnable) {
        // Nothing has been entered or counted yet, so removing the object undoes the whole
        // attempt.
        object.DestroyNow();
        throw std::logic_error(fmt::format("The template \"{}\" has no ISpawnable.", catalogue.templates[i].Name()));
    }

    // The id is set first, so that `OnSpawned` can already use it.
    spawnable->SetId(networkId);
    spawnable->OnSpawned(local);
    // An instance that stood under the same id is destroyed by `Enter`.
    instances.Enter(networkId, {.object = object, .catalogueIndex = i, .remote = !local, .room = rooms.Current()});
    if (events) events->Log("SpawnObject", i, networkId, local);
    return object;
}

SceneObject* NetworkSpawner::Find(Messaging::NetworkId networkId) {
    if (roomClient) FollowRoom(roomClient->Room());
    const SpawnedInstances::Instance* found = instances.Find(networkId);
    // An instance put away with another room is still in the table, so the rooms are compared as
    // well as the id.
    return found && found->room == rooms.Current() ? found->object.Get() : nullptr;
}

void NetworkSpawner::OnRoomUpdated(Rooms::IRoom& room) {
    // The order matters: the new round allows a fresh recount for the limit, `FollowRoom` makes
    // this room current before instances are made in it, and `Read` finds out what `Answer` has to
    // write.
    instances.NextRound();
    FollowRoom(room);
    records.Read(room, [this](const Message& record) { return MakeRecorded(record); });
    Answer(room);
}

void NetworkSpawner::FilterRecords(const ObjectTemplate& recipe, RecordFilter stands) {
    instances.SetFilter(RequireIndex(recipe), std::move(stands));
}

void NetworkSpawner::ClaimIds(const ObjectTemplate& recipe, RecordFilter claims) {
    instances.SetClaim(RequireIndex(recipe), std::move(claims));
}

void NetworkSpawner::Prune(bool removeRecords) {
    if (!roomClient) return;
    Rooms::IRoom& room = roomClient->Room();
    FollowRoom(room);
    if (rooms.Current().empty()) return;
    instances.DestroyRefused([&](const Message& record) {
        // The record in the room has not changed, so `Read` would pass over it from now on; noting
        // it is what lets a later `Prune` make it again.
        records.NoteRefused(record);
        if (removeRecords) records.TakeOut(record);
    });
    // Until the first update of a new room is read, `records` still speaks of the room before,
    // whose refused records must not be made here.
    if (records.Room() == rooms.Current()) {
        // Admitted records leave the refused ones here, so `TakeOutRefused` afterwards queues only
        // those that are still refused.
        records.MakeAdmitted([this](const Message& record) { return instances.Admits(record); },
                             [this](const Message& record) { return MakeRecorded(record); });
        if (removeRecords) records.TakeOutRefused();
    }
    Answer(room);
}

void NetworkSpawner::ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) {
    // An id that stands already, here or put away with its room, is not made again: a copy made twice would be lost to
    // the spawner, and one under the id of this peer's own would take its place.
    const auto record = message.FromJson<Message>();
    // The claim is checked first so that a spawn under another template's id is logged even if an
    // instance stands there.
    if (Claimed(record, instances.ClaimOf(record.networkId))) return;
    // Over the limit the message is dropped, since the result is not kept; only records of the
    // room wait for space.
    if (instances.Admits(record) && !instances.Stands(record.networkId)) InstantiateRemote(record);
}

void NetworkSpawner::OnCreate() {
    if (!roomClient) roomClient = Object().FindInAncestors<Rooms::RoomClient>();
}

void NetworkSpawner::OnFirstFrame() {
    context = NetworkScene::Register(*this);
    events.emplace(context);
    // `RequireRoomClient` also fills `roomClient`, which the next line uses unchecked.
    RequireRoomClient().OnJoinedRoom.AddListener(this, &NetworkSpawner::OnJoinedRoom);
    roomClient->OnRoomUpdated.AddListener(this, &NetworkSpawner::OnRoomUpdated);
}

void NetworkSpawner::OnFrame() {
    // Comes before `MakeWaiting`, whose question to `HasRoomFor` can notice destroyed instances
    // only by the one recount that a round allows.
    instances.NextRound();
    claims.SayQuiet(Time::Real());
    records.SayQuiet(Time::Real());
    // So that a record is made as soon as an instance that filled the limit is gone.
    if (records.AnyWaiting()) {
        records.MakeWaiting([this](int i) { return instances.HasRoomFor(i, remoteLimit); },
                            [this](const Message& record) { return MakeRecorded(record); });
    }
    // Asked each frame, so that an answer held back by the interval goes out later without another
    // room update.
    if (roomClient) Answer(roomClient->Room());
}

Rooms::RoomClient& NetworkSpawner::RequireRoomClient() {
    if (!roomClient) roomClient = Object().RequireInAncestors<Rooms::RoomClient>();
    return *roomClient;
}

NetworkSpawner::Message NetworkSpawner::NewRecord(const ObjectTemplate& recipe, Messaging::NetworkId networkId) const {
    return {RequireIndex(recipe), networkId};
}

int NetworkSpawner::RequireIndex(const ObjectTemplate& recipe) const {
    const int index = ResolveIndex(recipe);
    if (index < 0) throw std::out_of_range(fmt::format("The template \"{}\" is not in the catalogue.", recipe.Name()));
    return index;
}

/// Whether the id belongs to another template than the record's; that is said.
bool NetworkSpawner::Claimed(const Message& record, std::optional<int> claim) {
    // If an id is claimed for template 2, a record of template 2 passes and one of template 5 is
    // refused; an unclaimed id passes for both.
    if (!claim || *claim == record.catalogueIndex) return false;
    // Spawn messages do not say who sent them: the lines are counted by the id.
    claims.Write(Log::Level::Warning, record.networkId.ToString(), Time::Real(), [&] {
        return fmt::format("A spawn of template {} under {} is refused: that id belongs to \"{}\".",
                           record.catalogueIndex, record.networkId.ToString(), catalogue.templates[*claim].Name());
    });
    return true;
}

bool NetworkSpawner::InstantiateRemote(const Message& record) {
    if (!instances.HasRoomFor(record.catalogueIndex, remoteLimit)) return false;
    const SceneObject& object = Instantiate(record.catalogueIndex, record.networkId, false);
    // Equality makes it one line each time the limit is reached: at 1000, the 1000th instance logs
    // it, and the next is turned away above in silence.
    if (instances.Count(record.catalogueIndex) == remoteLimit) {
        Log::Warning(fmt::format("Other peers have spawned {} of \"{}\"; no more are made while they stand.",
                                 remoteLimit, object.name));
    }
    return true;
}

/// A record of what stands makes nothing, unless the id is claimed for the record's template and another stands.
RoomRecords::Outcome NetworkSpawner::MakeRecorded(const Message& record) {
    const auto claim = instances.ClaimOf(record.networkId);
    // `Made` here means settled: the record is neither kept waiting nor noted as refused, and is
    // looked at again only when its value changes.
    if (Claimed(record, claim)) return Outcome::Made;
    // The search covers all rooms, so an instance that is put away also settles the record. If the
    // id is claimed for this template and another template stands, control goes on and `Enter`
    // replaces that one.
    if (const SpawnedInstances::Instance* standing = instances.Find(record.networkId);
        standing && standing->object && (!claim || standing->catalogueIndex == record.catalogueIndex)) {
        return Outcome::Made;
    }
    // Asked before the limit, so that a refused record does not wait for space it may never use.
    if (!instances.Admits(record)) return Outcome::Refused;
    if (!InstantiateRemote(record)) return Outcome::Waiting;
    // `Instantiate` has just entered this id, so `Find` cannot return null.
    instances.Find(record.networkId)->recorded = true;
    return Outcome::Made;
}

void NetworkSpawner::FollowRoom(const Rooms::IRoom& room) {
    rooms.Follow(room, roomClient && !roomClient->Peers().empty());
}

void NetworkSpawner::Answer(Rooms::IRoom& room) {
    // The filter is asked when the answer is written, not when the removal was queued, so a record
    // admitted in between stays in the room.
    records.Answer(room, Time::Real(), [this](const Message& record) { return !instances.Admits(record); });
}

}  // namespace Vorn::Samples
