#pragma once

#include <functional>

#include "vorn/logging/event_logger.h"
#include "vorn/rooms/room_client.h"
#include "vorn/samples/objects/spawning/kept_rooms.h"
#include "vorn/samples/objects/spawning/room_records.h"
#include "vorn/samples/objects/spawning/spawnable.h"
#include "vorn/samples/objects/spawning/spawned_instances.h"
#include "vorn/samples/objects/spawning/template_catalogue.h"

namespace Vorn::Samples {

/// Makes an instance of a template on every peer of the room, under one network id. It belongs on a router's object
/// or below it. The instances become its children and belong to the room that the peer was in when they were made:
/// leaving a room puts them away, and coming back brings them back (`KeptRooms` says how).
///
/// Spawning throws, and no peer gets anything, if the template is not in the catalogue or has no `ISpawnable`.
class NetworkSpawner final : public Component, public Messaging::INetworkObject, public Messaging::INetworkComponent {
public:
    /// What to spawn: the payload of a message, or the value of a room property.
    using Message = SpawnRecord;

    /// The same on every peer, so that the spawners of a room address each other.
    static constexpr Messaging::NetworkId FixedId{0xa3692643, 0x7725a971};

    /// Unless it is set, the first on this object or an ancestor: at creation, or if there was none then, when it is
    /// first needed.
    Ref<Rooms::RoomClient> roomClient;
    TemplateCatalogue catalogue;

    /// How many instances of each template that other peers had this one make may stand at once, since a single room
    /// update has space for ten thousand records. Those beyond it are left out, with one warning, and a record that was
    /// left out is made as soon as there is room. Only the instances of the room that the peer is in count.
    int remoteLimit = 1000;

    /// The first active spawner at or below the router; or null.
    static NetworkSpawner* FindNetworkSpawner(const Messaging::NetworkScene& scene);

    /// Through the spawner of the peer that `caller` belongs to. They throw if it has none.
    static SceneObject& Spawn(const Component& caller, const ObjectTemplate& recipe);
    static SceneObject& SpawnPersistent(const Component& caller, const ObjectTemplate& recipe);

    /// For the peers that are in the room now. Not before the spawner's first frame.
    SceneObject& Spawn(const ObjectTemplate& recipe);

    /// For those that join later too, by way of a room property. Room updates replace one another whole, so while the
    /// peer is in that room it writes the property again when an update lacks it, at most once a second
    /// (`RoomRecords::AnswerInterval`).
    SceneObject& SpawnPersistent(const ObjectTemplate& recipe);

    /// The same under an id that the caller chose, such as one that every peer can work out.
    SceneObject& SpawnPersistent(const ObjectTemplate& recipe, Messaging::NetworkId networkId);

    /// Takes the record of this peer's own instance under that id out of the room that the peer is in, at once, and
    /// keeps the instance: it is put away with its room when the peer leaves, and comes back with it, unrecorded.
    void Withdraw(Messaging::NetworkId networkId);

    /// Writes the record of this peer's own instance under that id into the room that the peer is in, as a persistent
    /// spawn does; or tells that the peer has none there.
    bool Record(Messaging::NetworkId networkId);

    /// Makes this peer's instance alone, at the template's own local pose. Throws for an index outside the catalogue.
    SceneObject& Instantiate(int i, Messaging::NetworkId networkId, bool local);

    int ResolveIndex(const ObjectTemplate& recipe) const { return catalogue.IndexOf(recipe); }

    /// The instance under that id, in the room that the peer is in now (or in none); null for one that was never made,
    /// was destroyed, or belongs to a room that was left.
    SceneObject* Find(Messaging::NetworkId networkId);

    /// Whether the instance under that id stands, put away or not.
    bool Holds(Messaging::NetworkId networkId) const { return instances.Stands(networkId); }

    /// The id of an instance that stands; a walk of them all.
    std::optional<Messaging::NetworkId> IdOf(const SceneObject& object) const { return instances.IdOf(object); }

    /// Whether an object that others asked for stands for something that is there now, by its id.
    using RecordFilter = SpawnedInstances::IdRule;

    /// Of that template, only what `stands` admits is made at other peers' request, by either road. What it refuses
    /// counts for no limit. What stands may change, so call `Prune` when it does.
    void FilterRecords(const ObjectTemplate& recipe, RecordFilter stands);

    /// The ids that `claims` admits belong to that template alone: a spawn of another template under one, by either
    /// road, is refused with one line, and a record of that template replaces an instance of another made under it
    /// before it was claimed.
    void ClaimIds(const ObjectTemplate& recipe, RecordFilter claims);

    /// Applies the filters again to the room that the peer is in: others' instances that they refuse now are destroyed,
    /// and records that they refused before and admit now are made. With `removeRecords` the room's records that they
    /// refuse are taken out of it too, at the next answer (at most once a second), so that whoever joins later finds
    /// only what stands.
    void Prune(bool removeRecords);

    /// Makes the objects that the room records and this peer lacks, reading only the records that are new or changed
    /// since the last update (`RoomRecords` says more).
    void OnRoomUpdated(Rooms::IRoom& room);

    Messaging::NetworkId Id() const override { return FixedId; }
    void ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) override;

private:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnJoinedRoom(Rooms::IRoom& joined) { FollowRoom(joined); }

    Rooms::RoomClient& RequireRoomClient();
    Message NewRecord(const ObjectTemplate& recipe, Messaging::NetworkId networkId) const;
    int RequireIndex(const ObjectTemplate& recipe) const;
    bool Claimed(const Message& record, std::optional<int> claim);
    bool InstantiateRemote(const Message& record);
    RoomRecords::Outcome MakeRecorded(const Message& record);
    void FollowRoom(const Rooms::IRoom& room);
    void Answer(Rooms::IRoom& room);

    Messaging::NetworkContext context;
    std::optional<Logging::ContextEventLogger> events;
    Engine::CountedLog claims{"spawns under an id that belongs to another template"};
    SpawnedInstances instances;
    RoomRecords records;
    KeptRooms rooms{instances, records};
};

}  // namespace Vorn::Samples
