// What a frame costs one peer, without drawing, as the number of remote avatars that send every frame grows.

#include <benchmark/benchmark.h>

#include "apps/vorn/avatars/avatars.h"
#include "support/temp_directory.h"
#include "vorn/avatars/articulated_avatar.h"
#include "vorn/avatars/three_point_tracked_avatar.h"
#include "vorn/engine/core/system/application.h"
#include "vorn/rooms/protocol/messages.h"
#include "vorn/samples/social/avatar/hand_animation.h"

namespace Vorn {
namespace {

using namespace Messaging;
using Avatars::Avatar;

/// Delivers the same messages in every frame, and drops what is sent.
class Room final : public Networking::INetworkConnection {
public:
    void Add(NetworkId objectId, ComponentId componentId, ReferenceCountedSceneGraphMessage message) {
        message.SetObjectId(objectId);
        message.SetComponentId(componentId);
        messages.push_back(message.Buffer());
    }

    Networking::MessageHandle Receive() override {
        if (next < messages.size()) return messages[next++];
        next = 0;
        return {};
    }
    void Send(Networking::MessageHandle /*message*/) override {}
    void Dispose() override {}

private:
    std::vector<Networking::MessageHandle> messages;
    std::size_t next = 0;
};

struct Peer {
    Peer() { object.Add<NetworkScene>().AddConnection(room); }

    Testing::TempDirectory data;
    World world{{.dataDirectory = data.Path()}};
    SceneObject& object = world.ActiveScene().AddObject("Peer");
    std::shared_ptr<Room> room = std::make_shared<Room>();
};

ReferenceCountedSceneGraphMessage Poses(std::size_t count) {
    auto message = ReferenceCountedSceneGraphMessage::Rent(count * TransformMessage::Size);
    WritePoses(std::vector(count, TransformMessage({1, 1.6F, 2}, Euler(10, 20, 0))), message.Data());
    return message;
}

void Announce(Rooms::RoomClient& client, const char* templateUuid) {
    Rooms::Messages::PeerInfo peer{.uuid = Guid::New().ToString(), .networkId = NetworkId::Unique()};
    peer.properties.Set(Avatars::AvatarManager::NetworkIdKey, NetworkId::Unique().ToString());
    peer.properties.Set(Avatars::AvatarManager::TemplateKey, templateUuid);
    client.ProcessMessage(ReferenceCountedSceneGraphMessage::Rent(
        ToJson(Rooms::Messages::Message(Rooms::Messages::Types::UpdatePeer, peer))));
}

void AddTraffic(Room& room, const Avatar& avatar) {
    if (const auto* skeleton = avatar.Object().Find<Avatars::ArticulatedAvatar>()) {
        room.Add(avatar.Id(), NetworkScene::GetComponentId(*skeleton), Poses(skeleton->bones.size() + 1));
    } else {
        room.Add(avatar.Id(), NetworkScene::GetComponentId<Avatars::ThreePointTrackedAvatar>(), Poses(3));
        room.Add(avatar.Id(), NetworkScene::GetComponentId<HandAnimation>(),
                 ReferenceCountedSceneGraphMessage::Rent(R"({"l":0.25,"r":0.75})"));
    }
}

void Measure(benchmark::State& state, World& world) {
    world.Step();
    for ([[maybe_unused]] auto _ : state) world.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

/// With the application's own avatars.
void RemoteAvatars(benchmark::State& state, const char* templateUuid) {
    Peer peer;
    auto& client = peer.object.Add<Rooms::RoomClient>();
    const auto& manager = App::AddAvatarManager(peer.object);
    peer.world.Step();
    for (int i = 0; i < state.range(0); ++i) Announce(client, templateUuid);
    for (const auto& avatar : manager.Avatars()) {
        if (!avatar->IsLocal) AddTraffic(*peer.room, *avatar);
    }

    Measure(state, peer.world);
    const auto hasMoved = [](const auto& avatar) {
        return avatar->Object().FindByName("Head")->GetTransform().Position().y > 1;
    };
    if (std::ranges::count_if(manager.Avatars(), hasMoved) != state.range(0)) state.SkipWithError("Poses were lost.");
}

class Deaf final : public Component, public INetworkComponent {
    void OnFirstFrame() override { NetworkScene::Register(*this); }
    void ProcessMessage(const ReferenceCountedSceneGraphMessage& /*message*/) override {}
};

/// The yardstick: the router alone, finding as many objects for as many messages as the floaters send.
void RouterScan(benchmark::State& state) {
    Peer peer;
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& object = peer.object.AddChild("Listener");
        const NetworkId id = object.Add<Avatar>().Id();
        const ComponentId component = NetworkScene::GetComponentId(object.Add<Deaf>());
        for (int message = 0; message < 2; ++message) peer.room->Add(id, component, Poses(3));
    }
    Measure(state, peer.world);
}

void Counts(benchmark::internal::Benchmark* run) {
    run->Arg(8)->Arg(32)->Arg(128)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(RouterScan)->Apply(Counts);
BENCHMARK_CAPTURE(RemoteAvatars, Floaters, "Floater")->Apply(Counts);
BENCHMARK_CAPTURE(RemoteAvatars, Astronauts, "Astronaut")->Apply(Counts);

}  // namespace
}  // namespace Vorn
