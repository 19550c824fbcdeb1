#include "vorn/samples/objects/spawning/network_spawner.h"

#include <fmt/core.h>

namespace Vorn::Samples {
namespace {

using Messaging::NetworkScene;

constexpr std::string_view KeyPrefix = "SpawnedObject";

std::string KeyOf(Messaging::NetworkId id) {
    return fmt::format("{}-{}", KeyPrefix, id.ToString());
}

std::string KeyOf(const NetworkSpawner::Message& record) {
    return KeyOf(record.networkId);
}

void ReportUnspawnable(const std::string& key, const std::exception& error) {
    Log::Error(fmt::format("The room's \"{:.64}\" cannot be spawned. {}", key, error.what()));
}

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
    if (!context) throw std::logic_error("The NetworkSpawner has not registered with a router yet.");
    const Message record = NewRecord(recipe, NetworkScene::GenerateUniqueId());
    SceneObject& object = Instantiate(record.catalogueIndex, record.networkId, true);
    context.SendJson(record);
    return object;
}

SceneObject& NetworkSpawner::SpawnPersistent(const ObjectTemplate& recipe) {
    return SpawnPersistent(recipe, NetworkScene::GenerateUniqueId());
}

SceneObject& NetworkSpawner::SpawnPersistent(const ObjectTemplate& recipe, Messaging::NetworkId networkId) {
    Rooms::RoomClient& client = RequireRoomClient();
    const Message record = NewRecord(recipe, networkId);
    SceneObject& object = Instantiate(record.catalogueIndex, record.networkId, true);
    instances.at(record.networkId).recorded = true;
    client.Room().Set(KeyOf(record), ToJson(record));
    if (client.JoinedRoom()) ownRecords.emplace(client.Room().UUID(), record);
    return object;
}

SceneObject& NetworkSpawner::Instantiate(int i, Messaging::NetworkId networkId, bool local) {
    if (i < 0 || i >= std::ssize(catalogue.templates)) {
        throw std::out_of_range(fmt::format("The catalogue has no template {} to spawn.", i));
    }
    if (roomClient) FollowRoom(roomClient->Room());
    SceneObject& object = Object().AddChild(catalogue.templates[i]);
    ISpawnable* spawnable = NetworkSpawnerExtensions::GetSpawnableInChildren(object);
    if (!spawnable) {
        object.DestroyNow();
        throw std::logic_error(fmt::format("The template \"{}\" has no ISpawnable.", catalogue.templates[i].Name()));
    }

    spawnable->SetId(networkId);
    spawnable->OnSpawned(local);
    if (const auto replaced = instances.find(networkId); replaced != instances.end()) {
        if (replaced->second.remote && replaced->second.room == currentRoom) {
            --remoteCounts[replaced->second.catalogueIndex];
        }
        // Nothing that the spawner no longer knows may stay behind.
        if (replaced->second.object) replaced->second.object->Destroy();
    }
    instances.insert_or_assign(networkId,
                               Instance{.object = object, .catalogueIndex = i, .remote = !local, .room = currentRoom});
    if (!local) ++remoteCounts[i];
    if (events) events->Log("SpawnObject", i, networkId, local);
    return object;
}

SceneObject* NetworkSpawner::Find(Messaging::NetworkId networkId) {
    if (roomClient) FollowRoom(roomClient->Room());
    const auto found = instances.find(networkId);
    if (found == instances.end() || found->second.room != currentRoom) return nullptr;
    return found->second.object.Get();
}

void NetworkSpawner::Remove(Messaging::NetworkId networkId) {
    if (const auto found = instances.find(networkId); found != instances.end()) {
        const Instance& instance = found->second;
        if (instance.object) instance.object->Destroy();
        if (instance.remote && instance.room == currentRoom) --remoteCounts[instance.catalogueIndex];
        instances.erase(found);
    }
    std::erase_if(ownRecords, [&](const auto& own) { return own.second.networkId == networkId; });
    if (roomClient && roomClient->Room()[KeyOf(networkId)]) roomClient->Room().Set(KeyOf(networkId), "");
}

std::optional<Messaging::NetworkId> NetworkSpawner::IdOf(const SceneObject& object) const {
    for (const auto& [id, instance] : instances) {
        if (instance.object.Get() == &object) return id;
    }
    return std::nullopt;
}

void NetworkSpawner::OnRoomUpdated(Rooms::IRoom& room) {
    FollowRoom(room);
    ReadChangedRecords(room);
    RestoreOwnRecords(room);
}

void NetworkSpawner::FilterRecords(const ObjectTemplate& recipe, RecordFilter stands) {
    filters.insert_or_assign(RequireIndex(recipe), std::move(stands));
}

void NetworkSpawner::Prune(bool removeRecords) {
    if (!roomClient) return;
    Rooms::IRoom& room = roomClient->Room();
    FollowRoom(room);
    if (currentRoom.empty()) return;
    std::vector<std::string> refusedKeys;
    DestroyRefused(refusedKeys);
    if (seenRoom == currentRoom) {
        MakeAdmitted();
        for (const auto& [key, record] : refusedRecords) refusedKeys.push_back(key);
    }
    if (!removeRecords) return;
    for (const std::string& key : refusedKeys) {
        if (room[key]) room.Set(key, "");
    }
}

void NetworkSpawner::ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) {
    // An id that stands already, here or put away with its room, is not made again: a copy made twice would be lost to
    // the spawner, and one under the id of this peer's own would take its place.
    if (const auto record = message.FromJson<Message>(); Admits(record) && !IsKnown(record.networkId)) {
        InstantiateRemote(record);
    }
}

void NetworkSpawner::OnCreate() {
    if (!roomClient) roomClient = Object().FindInAncestors<Rooms::RoomClient>();
}

void NetworkSpawner::OnFirstFrame() {
    context = NetworkScene::Register(*this);
    events.emplace(context);
    RequireRoomClient().OnJoinedRoom.AddListener(this, &NetworkSpawner::OnJoinedRoom);
    roomClient->OnRoomUpdated.AddListener(this, &NetworkSpawner::OnRoomUpdated);
}

void NetworkSpawner::OnFrame() {
    if (!waitingRecords.empty()) MakeWaitingRecords();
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

bool NetworkSpawner::InstantiateRemote(const Message& record) {
    if (!HasRoomFor(record.catalogueIndex)) return false;
    const SceneObject& object = Instantiate(record.catalogueIndex, record.networkId, false);
    if (remoteCounts[record.catalogueIndex] == remoteLimit) {
        Log::Warning(fmt::format("Other peers have spawned {} of \"{}\"; no more are made while they stand.",
                                 remoteLimit, object.name));
    }
    return true;
}

bool NetworkSpawner::Admits(const Message& record) const {
    const auto filter = filters.find(record.catalogueIndex);
    return filter == filters.end() || filter->second(record.networkId);
}

/// Those made at others' request in the room that the peer is in that a filter refuses now; the keys of their records
/// are added.
void NetworkSpawner::DestroyRefused(std::vector<std::string>& refusedKeys) {
    for (auto entry = instances.begin(); entry != instances.end();) {
        const auto& [id, instance] = *entry;
        const Message record{instance.catalogueIndex, id};
        if (!instance.remote || instance.room != currentRoom || !instance.object || Admits(record)) {
            ++entry;
            continue;
        }
        instance.object->Destroy();
        --remoteCounts[instance.catalogueIndex];
        const std::string key = KeyOf(id);
        // Its record is read again as soon as a filter admits it, though it stays unchanged.
        if (seenRoom == currentRoom && seenRecords.contains(key)) refusedRecords.insert_or_assign(key, record);
        refusedKeys.push_back(key);
        entry = instances.erase(entry);
    }
}

void NetworkSpawner::MakeAdmitted() {
    std::vector<std::pair<std::string, Message>> admitted;
    std::erase_if(refusedRecords, [&](const auto& entry) {
        if (!Admits(entry.second)) return false;
        admitted.push_back(entry);
        return true;
    });
    for (const auto& [key, record] : admitted) {
        try {
            if (!IsKnown(record.networkId)) MakeRecorded(key, record);
        } catch (const std::exception& error) {
            ReportUnspawnable(key, error);
        }
    }
}

bool NetworkSpawner::IsKnown(Messaging::NetworkId id) const {
    const auto found = instances.find(id);
    return found != instances.end() && found->second.object;
}

/// The count is brought up to date only when it reaches the limit, so that each new instance costs no walk of them all.
bool NetworkSpawner::HasRoomFor(int catalogueIndex) {
    if (remoteCounts[catalogueIndex] < remoteLimit) return true;
    ForgetDestroyed();
    return remoteCounts[catalogueIndex] < remoteLimit;
}

void NetworkSpawner::ForgetDestroyed() {
    std::erase_if(instances, [](const auto& entry) { return !entry.second.object; });
    remoteCounts.clear();
    for (const auto& [id, instance] : instances) {
        if (instance.remote && instance.room == currentRoom) ++remoteCounts[instance.catalogueIndex];
    }
}

void NetworkSpawner::FollowRoom(const Rooms::IRoom& joined) {
    if (joined.UUID() == currentRoom) return;
    if (!currentRoom.empty()) PutAway(currentRoom);
    currentRoom = joined.UUID();
    if (!currentRoom.empty()) BringBack(joined);
    ForgetDestroyed();
}

void NetworkSpawner::PutAway(const std::string& left) {
    for (auto& [id, instance] : instances) {
        if (instance.room != left || !instance.object || !instance.object->IsActive()) continue;
        if (ISpawnable* spawnable = NetworkSpawnerExtensions::GetSpawnableInChildren(*instance.object)) {
            spawnable->OnPutAway();
        }
        instance.object->SetActive(false);
        instance.putAway = true;
    }
    std::erase(keptRooms, left);
    keptRooms.push_back(left);
    if (keptRooms.size() > KeptRooms) {
        Discard(keptRooms.front());
        keptRooms.erase(keptRooms.begin());
    }
}

/// A recorded instance comes back while the room holds its record. The room that was left may have ended, and another
/// been made under its uuid: then nobody else is there, or none of the records is, and all that was kept goes.
void NetworkSpawner::BringBack(const Rooms::IRoom& returned) {
    std::erase(keptRooms, returned.UUID());
    const auto recorded = [&](Messaging::NetworkId id) { return returned[KeyOf(id)].has_value(); };
    bool hadRecords = false;
    bool hasRecords = false;
    for (const auto& [id, instance] : instances) {
        if (instance.room != returned.UUID() || !instance.recorded) continue;
        hadRecords = true;
        hasRecords = hasRecords || recorded(id);
    }
    const bool lasted = roomClient && !roomClient->Peers().empty() && (hasRecords || !hadRecords);

    for (auto entry = instances.begin(); entry != instances.end();) {
        auto& [id, instance] = *entry;
        const bool ours = instance.room == returned.UUID() && instance.object;
        const bool back = ours && lasted && (!instance.recorded || recorded(id));
        if (back && std::exchange(instance.putAway, false)) instance.object->SetActive(true);
        if (ours && !back) instance.object->Destroy();
        entry = ours && !back ? instances.erase(entry) : std::next(entry);
    }
    std::erase_if(ownRecords,
                  [&](const auto& own) { return own.first == returned.UUID() && !IsKnown(own.second.networkId); });
}

void NetworkSpawner::Discard(const std::string& room) {
    for (auto instance = instances.begin(); instance != instances.end();) {
        const bool discarded = instance->second.room == room;
        if (discarded && instance->second.object) instance->second.object->Destroy();
        instance = discarded ? instances.erase(instance) : std::next(instance);
    }
    std::erase_if(ownRecords, [&](const auto& entry) { return entry.first == room; });
}

void NetworkSpawner::ReadChangedRecords(const Rooms::IRoom& room) {
    if (room.UUID() != seenRoom) {
        seenRecords.clear();
        waitingRecords.clear();
        refusedRecords.clear();
        seenRoom = room.UUID();
    }
    ++updates;
    std::size_t present = 0;
    for (auto [key, value] : room) {
        if (!key.starts_with(KeyPrefix)) continue;
        ++present;
        auto& seen = seenRecords[key];
        seen.update = updates;
        if (!seen.value.Changed(value)) continue;
        waitingRecords.erase(key);
        refusedRecords.erase(key);
        ReadRecord(key, value);
    }
    // Records that went away are forgotten, so that what is kept is bounded by what the room holds.
    if (seenRecords.size() > present) {
        std::erase_if(seenRecords, [this](const auto& entry) {
            const bool gone = entry.second.update != updates;
            if (gone) {
                waitingRecords.erase(entry.first);
                refusedRecords.erase(entry.first);
            }
            return gone;
        });
    }
}

void NetworkSpawner::ReadRecord(const std::string& key, const std::string& value) {
    try {
        const auto record = FromJson<Message>(value);
        if (!IsKnown(record.networkId)) MakeRecorded(key, record);
        Log::Info(key);
    } catch (const std::exception& error) {
        ReportUnspawnable(key, error);
    }
}

void NetworkSpawner::MakeRecorded(const std::string& key, const Message& record) {
    if (!Admits(record)) {
        refusedRecords.insert_or_assign(key, record);
    } else if (InstantiateRemote(record)) {
        instances.at(record.networkId).recorded = true;
    } else {
        waitingRecords.insert_or_assign(key, record);
    }
}

/// Each frame while records wait, so that one is made as soon as an instance that filled the limit is gone.
void NetworkSpawner::MakeWaitingRecords() {
    ForgetDestroyed();
    std::erase_if(waitingRecords, [this](const auto& entry) {
        const auto& [key, record] = entry;
        if (IsKnown(record.networkId)) return true;
        if (remoteCounts[record.catalogueIndex] >= remoteLimit) return false;
        try {
            MakeRecorded(key, record);
        } catch (const std::exception& error) {
            ReportUnspawnable(key, error);
        }
        return true;
    });
}

void NetworkSpawner::RestoreOwnRecords(Rooms::IRoom& room) const {
    for (auto [own, end] = ownRecords.equal_range(room.UUID()); own != end; ++own) {
        const std::string key = KeyOf(own->second);
        if (!room[key]) room.Set(key, ToJson(own->second));
    }
}

}  // namespace Vorn::Samples
