#pragma once

#include <unordered_map>

#include "vorn/logging/event_logger.h"
#include "vorn/rooms/room_client.h"
#include "vorn/samples/objects/spawning/spawnable.h"
#include "vorn/samples/objects/spawning/template_catalogue.h"

namespace Vorn::Samples {

/// Makes an instance of a template on every peer of the room, under one network id. It belongs on a router's object
/// or below it. The instances become its children and belong to the room that the peer was in when they were made:
/// leaving that room destroys them, and coming back makes those that the room records again.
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

    Ref<Rooms::RoomClient> roomClient;  ///< Unless it is set, the first on this object or an ancestor, at creation.
    TemplateCatalogue catalogue;

    /// How many instances of each template that other peers had this one make may stand at once, since a single room
    /// update has space for ten thousand records. Those beyond it are left out, with one warning.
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

    /// Makes this peer's instance alone, at the template's own local pose. Throws for an index outside the catalogue.
    SceneObject& Instantiate(int i, Messaging::NetworkId networkId, bool local);

    int ResolveIndex(const ObjectTemplate& recipe) const { return catalogue.IndexOf(recipe); }

    /// Makes the objects that the room records and this peer lacks. Only records that are new or changed since the
    /// last update are read, so a bad record is logged once, and not again while it stands unchanged.
    void OnRoomUpdated(Rooms::IRoom& room);

    Messaging::NetworkId Id() const override { return FixedId; }
    void ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) override;

private:
    struct Instance {
        Ref<SceneObject> object;
        int catalogueIndex = 0;
        bool remote = false;
        std::string room;  ///< The uuid of the room the peer was in when it was made; empty outside any.
    };

    /// A record of the room as it was last read, and the update that last saw it.
    struct SeenRecord {
        std::string value;
        std::uint64_t update = 0;
    };

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnJoinedRoom(Rooms::IRoom& room);

    Rooms::RoomClient& RequireRoomClient() const;
    Message NewRecord(const ObjectTemplate& recipe) const;
    void InstantiateRemote(const Message& record);
    void InstantiateUnlessKnown(const Message& record);
    bool IsKnown(Messaging::NetworkId id) const;
    bool HasRoomFor(int catalogueIndex);
    void ForgetDestroyed();
    void ReadChangedRecords(const Rooms::IRoom& room);
    void ReadRecord(const std::string& key, const std::string& value);
    void RestoreOwnRecords(Rooms::IRoom& room) const;

    Messaging::NetworkContext context;
    std::optional<Logging::ContextEventLogger> events;
    std::unordered_map<Messaging::NetworkId, Instance> instances;
    std::map<int, int> remoteCounts;                 ///< Of the standing instances, by catalogue index, give or take
                                                     ///< those destroyed since `ForgetDestroyed`.
    std::multimap<std::string, Message> ownRecords;  ///< By the uuid of the room that they were written to.
    std::unordered_map<std::string, SeenRecord> seenRecords;  ///< Of the room `seenRoom`, by key.
    std::string seenRoom;
    std::uint64_t updates = 0;
};

}  // namespace Vorn::Samples
