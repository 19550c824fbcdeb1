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
    if (!spawner) throw std::logic_error(fmt::format("There is no NetworkSpawner for \"{}\".", caller.Object().name));
    return *spawner;
}

}  // namespace

void NetworkSpawner::Reset() {
    if (!roomClient) roomClient = Object().FindInAncestors<Rooms::RoomClient>();
}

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
    spawned.insert(networkId);
    if (events) events->Log("SpawnObject", i, networkId, local);
    return object;
}

void NetworkSpawner::OnRoomUpdated(Rooms::IRoom& room) {
    for (const auto& property : room) {
        if (!property.first.starts_with(KeyPrefix)) continue;
        Log::Info(property.first);
        Log::Guard([&] { InstantiateUnlessKnown(FromJson<Message>(property.second)); });
    }
    RestoreOwnRecords(room);
}

void NetworkSpawner::ProcessMessage(const Messaging::ReferenceCountedSceneGraphMessage& message) {
    InstantiateRemote(message.FromJson<Message>());
}

void NetworkSpawner::OnFirstFrame() {
    context = NetworkScene::Register(*this);
    events.emplace(context);
    RequireRoomClient().OnRoomUpdated.AddListener(this, &NetworkSpawner::OnRoomUpdated);
}

Rooms::RoomClient& NetworkSpawner::RequireRoomClient() const {
    if (!roomClient) throw std::logic_error("The NetworkSpawner has no RoomClient.");
    return *roomClient;
}

NetworkSpawner::Message NetworkSpawner::NewRecord(const ObjectTemplate& recipe) const {
    const int index = ResolveIndex(recipe);
    if (index < 0) throw std::out_of_range(fmt::format("The template \"{}\" is not in the catalogue.", recipe.Name()));
    return {index, NetworkScene::GenerateUniqueId()};
}

void NetworkSpawner::InstantiateRemote(const Message& record) {
    const auto known = remoteCounts.find(record.catalogueIndex);
    if (known != remoteCounts.end() && known->second >= remoteLimit) return;

    const SceneObject& object = Instantiate(record.catalogueIndex, record.networkId, false);
    if (++remoteCounts[record.catalogueIndex] == remoteLimit) {
        Log::Warning(fmt::format("Other peers have spawned {} of \"{}\"; no more are made.", remoteLimit, object.name));
    }
}

void NetworkSpawner::InstantiateUnlessKnown(const Message& record) {
    if (!spawned.contains(record.networkId)) InstantiateRemote(record);
}

void NetworkSpawner::RestoreOwnRecords(Rooms::IRoom& room) const {
    for (auto [own, end] = ownRecords.equal_range(room.UUID()); own != end; ++own) {
        const std::string key = KeyOf(own->second);
        if (!room[key]) room.Set(key, ToJson(own->second));
    }
}

}  // namespace Vorn::Samples
