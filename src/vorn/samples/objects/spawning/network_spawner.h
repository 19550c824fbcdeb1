#pragma once

#include <functional>
#include <unordered_map>

#include "vorn/engine/core/data/last_seen.h"
#include "vorn/logging/event_logger.h"
#include "vorn/rooms/room_client.h"
#include "vorn/samples/objects/spawning/spawnable.h"
#include "vorn/samples/objects/spawning/template_catalogue.h"

namespace Vorn::Samples {

/// Makes an instance of a template on every peer of the room, under one network id. It belongs on a router's object
/// or below it. The instances become its children and belong to the room that the peer was in when they were made.
///
/// Leaving a room destroys nothing: its instances are put away, inactive, and come back as they were, where they
/// were, when the peer returns while others have stayed. A room ends when its last member leaves, so a peer that comes
/// back to find nobody there destroys what it had kept of it. The instances of at most `KeptRooms` rooms are kept.
///
/// Spawning throws, and no peer gets anything, if the template is not in the catalogue or has no `ISpawnable`.
class NetworkSpawner final : public Component, public Messaging::INetworkObject, public Messaging::INetworkComponent {
public:
    /// What to spawn: the payload of a message, or the value of a room property.
    struct Message {
        std::int32_t catalogueIndex = 0;
        Messaging::NetworkId networkId;

        BOOST_DESCRIBE_CLASS(Message, (), (catalogueIndex, networkId), (), ())
    };

    /// The same on every peer, so that the spawners of a room address each other.
    static constexpr Messaging::NetworkId FixedId{0xa3692643, 0x7725a971};

    /// How many rooms that were left keep their instances; those of the room left longest ago go first.
    static constexpr std::size_t KeptRooms = 8;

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
    /// peer is in that room it writes the property again whenever an update lacks it.
    SceneObject& SpawnPersistent(const ObjectTemplate& recipe);

    /// The same under an id that the caller chose, such as one that every peer can work out.
    SceneObject& SpawnPersistent(const ObjectTemplate& recipe, Messaging::NetworkId networkId);

    /// Destroys the instance under that id, and takes its record out of the room that the peer is in, at once and for
    /// good: this peer no longer writes it again.
    void Remove(Messaging::NetworkId networkId);

    /// Makes this peer's instance alone, at the template's own local pose. Throws for an index outside the catalogue.
    SceneObject& Instantiate(int i, Messaging::NetworkId networkId, bool local);

    int ResolveIndex(const ObjectTemplate& recipe) const { return catalogue.IndexOf(recipe); }

    /// The instance under that id, in the room that the peer is in now (or in none); null for one that was never made,
    /// was destroyed, or belongs to a room that was left.
    SceneObject* Find(Messaging::NetworkId networkId);

    /// Whether the instance under that id stands, put away or not.
    bool Holds(Messaging::NetworkId networkId) const { return IsKnown(networkId); }

    /// The id of an instance that stands; a walk of them all.
    std::optional<Messaging::NetworkId> IdOf(const SceneObject& object) const;

    /// Whether an object that others asked for stands for something that is there now, by its id.
    using RecordFilter = std::function<bool(Messaging::NetworkId)>;

    /// Of that template, only what `stands` admits is made at other peers' request, by either road. What it refuses
    /// counts for no limit. What stands may change, so call `Prune` when it does.
    void FilterRecords(const ObjectTemplate& recipe, RecordFilter stands);

    /// Applies the filters again to the room that the peer is in: others' instances that they refuse now are destroyed,
    /// and records that they refused before and admit now are made. With `removeRecords` the room's records that they
    /// refuse are taken out of it too, so that whoever joins later finds only what stands.
    void Prune(bool removeRecords);

    /// Makes the objects that the room records and this peer lacks. Only records that are new or changed since the
    /// last update are read, so a bad record is logged once, and not again while it stands unchanged; a record that
    /// the limit left out waits, already read, for room.
    void OnRoomUpdated(Rooms::IRoom& room);

    Messaging::NetworkId Id() const override { return FixedId; }
    void ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) override;

private:
    struct Instance {
        Ref<SceneObject> object;
        int catalogueIndex = 0;
        bool remote = false;
        bool recorded = false;  ///< Whether the room holds a record of it.
        bool putAway = false;   ///< Made inactive when the peer left its room.
        std::string room;       ///< The uuid of the room the peer was in when it was made; empty outside any.
    };

    /// A record of the room as it was last read, and the update that last saw it.
    struct SeenRecord {
        LastSeen<std::string> value;
        std::uint64_t update = 0;
    };

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnJoinedRoom(Rooms::IRoom& joined) { FollowRoom(joined); }

    Rooms::RoomClient& RequireRoomClient();
    Message NewRecord(const ObjectTemplate& recipe, Messaging::NetworkId networkId) const;
    int RequireIndex(const ObjectTemplate& recipe) const;
    bool InstantiateRemote(const Message& record);
    bool Admits(const Message& record) const;
    void DestroyRefused(std::vector<std::string>& refusedKeys);
    void MakeAdmitted();
    bool IsKnown(Messaging::NetworkId id) const;
    bool HasRoomFor(int catalogueIndex);
    void ForgetDestroyed();

    void FollowRoom(const Rooms::IRoom& room);
    void PutAway(const std::string& left);
    void BringBack(const Rooms::IRoom& returned);
    void Discard(const std::string& room);

    void ReadChangedRecords(const Rooms::IRoom& room);
    void ReadRecord(const std::string& key, const std::string& value);
    void MakeRecorded(const std::string& key, const Message& record);
    void MakeWaitingRecords();
    void RestoreOwnRecords(Rooms::IRoom& room) const;

    Messaging::NetworkContext context;
    std::optional<Logging::ContextEventLogger> events;
    std::unordered_map<Messaging::NetworkId, Instance> instances;
    /// Of the standing instances of `currentRoom`, by catalogue index, give or take those destroyed since
    /// `ForgetDestroyed`.
    std::map<int, int> remoteCounts;
    std::multimap<std::string, Message> ownRecords;  ///< By the uuid of the room that they were written to.
    std::string currentRoom;                         ///< The uuid of the room that the peer is in; empty outside any.
    std::vector<std::string> keptRooms;              ///< Left, with instances put away; the latest last.
    std::unordered_map<std::string, SeenRecord> seenRecords;  ///< Of the room `seenRoom`, by key.
    std::map<std::string, Message> waitingRecords;            ///< Of `seenRoom`, left out by the limit, by key.
    std::map<std::string, Message> refusedRecords;            ///< Of `seenRoom`, left out by a filter, by key.
    std::map<int, RecordFilter> filters;                      ///< By catalogue index.
    std::string seenRoom;
    std::uint64_t updates = 0;
};

}  // namespace Vorn::Samples
