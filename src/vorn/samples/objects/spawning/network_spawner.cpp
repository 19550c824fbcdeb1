#include "vorn/samples/objects/spawning/network_spawner.h"

#include <fmt/core.h>

namespace Vorn::Samples {
namespace {

using Messaging::NetworkScene;

constexpr std::string_view KeyPrefix = "SpawnedObject";

std::string KeyOf(const NetworkSpawner::Message& record) {
    return fmt::format("{}-{}", KeyPrefix, record.networkId.ToString());
}

NetworkSpawner& RequireSpawner(const Component& caller) {
    auto* spawner = NetworkScene::FindInPeer<NetworkSpawner>(caller);
    if (!spawner) caller.Object().ThrowMissing(typeid(NetworkSpawner), " in its peer");
    return *spawner;
}

}  // namespace

NetworkSpawner* NetworkSpawner::FindNetworkSpawner(const NetworkScene& scene) {
    return scene.Object().FindInSubtree<NetworkSpawner>();
}

SceneObject& NetworkSpawner::Spawn(const Component& caller, const ObjectTemplate& recipe) {
    return RequireSpawner(caller).Spawn(recipe);
}

SceneObject& NetworkSpawner::SpawnPersistent(const Component& caller, const ObjectTemplate& recipe) {
    return RequireSpawner(caller).SpawnPersistent(recipe);
}

SceneObject& NetworkSpawner::Spawn(const ObjectTemplate& recipe) {
    if (!context) throw std::logic_error("The NetworkSpawner has not registered with a router yet.");
    const Message record = NewRecord(recipe);
    SceneObject& object = Instantiate(record.catalogueIndex, record.networkId, true);
    context.SendJson(record);
    return object;
}

SceneObject& NetworkSpawner::SpawnPersistent(const ObjectTemplate& recipe) {
    Rooms::RoomClient& client = RequireRoomClient();
    const Message record = NewRecord(recipe);
    SceneObject& object = Instantiate(record.catalogueIndex, record.networkId, true);
    client.Room().Set(KeyOf(record), ToJson(record));
    if (client.JoinedRoom()) ownRecords.emplace(client.Room().UUID(), record);
    return object;
}

SceneObject& NetworkSpawner::Instantiate(int i, Messaging::NetworkId networkId, bool local) {
    if (i < 0 || i >= std::ssize(catalogue.templates)) {
        throw std::out_of_range(fmt::format("The catalogue has no template {} to spawn.", i));
    }
    SceneObject& object = Object().AddChild(catalogue.templates[i]);
    ISpawnable* spawnable = NetworkSpawnerExtensions::GetSpawnableInChildren(object);
    if (!spawnable) {
        object.DestroyNow();
        throw std::logic_error(fmt::format("The template \"{}\" has no ISpawnable.", catalogue.templates[i].Name()));
    }

    spawnable->SetId(networkId);
    spawnable->OnSpawned(local);
    const std::string room = roomClient ? roomClient->Room().UUID() : std::string();
    if (const auto replaced = instances.find(networkId); replaced != instances.end() && replaced->second.remote) {
        --remoteCounts[replaced->second.catalogueIndex];
    }
    instances.insert_or_assign(networkId, Instance{object, i, !local, room});
    if (!local) ++remoteCounts[i];
    if (events) events->Log("SpawnObject", i, networkId, local);
    return object;
}

void NetworkSpawner::OnRoomUpdated(Rooms::IRoom& room) {
    ReadChangedRecords(room);
    RestoreOwnRecords(room);
}

void NetworkSpawner::ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) {
    InstantiateRemote(message.FromJson<Message>());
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

void NetworkSpawner::OnJoinedRoom(Rooms::IRoom& room) {
    for (auto instance = instances.begin(); instance != instances.end();) {
        const bool left = !instance->second.room.empty() && instance->second.room != room.UUID();
        if (left && instance->second.object) instance->second.object->Destroy();
        instance = left ? instances.erase(instance) : std::next(instance);
    }
    std::erase_if(ownRecords, [&](const auto& entry) { return entry.first != room.UUID(); });
    ForgetDestroyed();
}

Rooms::RoomClient& NetworkSpawner::RequireRoomClient() const {
    if (!roomClient) Object().ThrowMissing(typeid(Rooms::RoomClient), " on it or above it");
    return *roomClient;
}

NetworkSpawner::Message NetworkSpawner::NewRecord(const ObjectTemplate& recipe) const {
    const int index = ResolveIndex(recipe);
    if (index < 0) throw std::out_of_range(fmt::format("The template \"{}\" is not in the catalogue.", recipe.Name()));
    return {index, NetworkScene::GenerateUniqueId()};
}

void NetworkSpawner::InstantiateRemote(const Message& record) {
    if (!HasRoomFor(record.catalogueIndex)) return;
    const SceneObject& object = Instantiate(record.catalogueIndex, record.networkId, false);
    if (remoteCounts[record.catalogueIndex] == remoteLimit) {
        Log::Warning(fmt::format("Other peers have spawned {} of \"{}\"; no more are made while they stand.",
                                 remoteLimit, object.name));
    }
}

void NetworkSpawner::InstantiateUnlessKnown(const Message& record) {
    if (!IsKnown(record.networkId)) InstantiateRemote(record);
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
        if (instance.remote) ++remoteCounts[instance.catalogueIndex];
    }
}

void NetworkSpawner::ReadChangedRecords(const Rooms::IRoom& room) {
    if (room.UUID() != seenRoom) {
        seenRecords.clear();
        seenRoom = room.UUID();
    }
    ++updates;
    std::size_t present = 0;
    for (auto [key, value] : room) {
        if (!key.starts_with(KeyPrefix)) continue;
        ++present;
        auto& seen = seenRecords[key];
        seen.update = updates;
        if (seen.value == value) continue;
        seen.value = std::move(value);
        ReadRecord(key, seen.value);
    }
    // Records that went away are forgotten, so that what is kept is bounded by what the room holds.
    if (seenRecords.size() > present) {
        std::erase_if(seenRecords, [this](const auto& entry) { return entry.second.update != updates; });
    }
}

void NetworkSpawner::ReadRecord(const std::string& key, const std::string& value) {
    try {
        InstantiateUnlessKnown(FromJson<Message>(value));
        Log::Info(key);
    } catch (const std::exception& error) {
        Log::Error(fmt::format("The room's \"{:.64}\" cannot be spawned. {}", key, error.what()));
    }
}

void NetworkSpawner::RestoreOwnRecords(Rooms::IRoom& room) const {
    for (auto [own, end] = ownRecords.equal_range(room.UUID()); own != end; ++own) {
        const std::string key = KeyOf(own->second);
        if (!room[key]) room.Set(key, ToJson(own->second));
    }
}

}  // namespace Vorn::Samples
