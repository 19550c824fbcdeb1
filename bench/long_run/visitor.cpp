#include "visitor.h"

#include <fmt/core.h>
#include <malloc.h>

#include "apps/vorn/avatars/avatars.h"
#include "apps/vorn/menu/marker.h"
#include "apps/vorn/objects/toys.h"
#include "support/process_usage.h"
#include "support/voip/voices.h"
#include "vorn/engine/core/data/random.h"
#include "vorn/logging/log_manager.h"
#include "vorn/networking/messages/scene_graph_message.h"
#include "vorn/networking/routing/network_scene.h"
#include "vorn/samples/objects/toys/firework.h"
#include "vorn/samples/social/avatar/textured_avatar.h"
#include "vorn/samples/social/marker/networked_main_menu_indicator.h"
#include "vorn/samples/social/menu/social_menu.h"
#include "vorn/samples/social/scenes/room_scene_manager.h"

namespace Vorn::LongRun {
namespace {

using Avatars::AvatarManager;
using Samples::NetworkSpawner;
using Samples::RoomSceneManager;
using Samples::TexturedAvatar;

constexpr const char* MainRoom = "00000000-0000-4000-8000-000000000001";
constexpr const char* SideRoom = "00000000-0000-4000-8000-000000000002";
constexpr const char* StartScene = "Start";

/// All but the lobby, which would take everyone to rooms of its own.
constexpr std::array Scenes{StartScene, "Boids", "Questionnaire", "Benchmark", "Loopback", "Local Room"};

const auto& AnyOf(const auto& choices) {
    return choices[Random::Integer(0, static_cast<int>(std::size(choices)))];
}

int CountObjects(const SceneObject& object) {
    int count = 1;
    if (object.Find<NetworkSpawner>()) return count;
    for (const SceneObject* child : object.Children()) count += CountObjects(*child);
    return count;
}

std::string Describe(const Avatars::Avatar& avatar) {
    const auto& skin = avatar.Object().Require<TexturedAvatar>();
    return fmt::format("{} {} {}", avatar.Peer().UUID(), avatar.TemplateUuid,
                       skin.Textures->Get(skin.GetTexture()).value_or("bare"));
}

}  // namespace

void SendCounter::Send(Networking::MessageHandle message) {
    ++sends;
    toySends += toys.contains(Messaging::ReferenceCountedSceneGraphMessage(std::move(message)).ObjectId());
}

Report Visitor::Follow(std::string_view newPhase) {
    if (!client->SessionId()) return {};
    if (std::exchange(phase, newPhase) != newPhase) {
        hasAsked = false;
        heard.clear();
    }
    for (const auto& peer : client->Peers()) {
        const auto* connection = Voip::VoipPeerConnectionManager::GetPeerConnection(*this, peer->UUID());
        if (connection && Testing::Hears(*connection->AudioSink(), Pitch)) heard.insert(peer->UUID());
    }

    if (phase == Phase::Play && Time::Real() >= nextDeed) DoSomething();
    const bool done = phase == Phase::Play || (phase == Phase::Gather ? Gather() : Rest());
    return {.phase = done ? phase : "",
            .view = CurrentView(),
            .heard = static_cast<int>(heard.size()),
            .holdings = CurrentHoldings(),
            .frames = static_cast<std::int64_t>(Time::FrameCount()),
            .sends = sends->sends,
            .toySends = sends->toySends};
}

void Visitor::OnCreate() {
    client = Object().Require<Rooms::RoomClient>();
    Object().Require<Messaging::NetworkScene>().AddConnection(sends);
}

bool Visitor::Rest() {
    if (!std::exchange(hasAsked, true)) Leave();
    if (client->JoinedRoom()) return false;
    Part<RoomSceneManager>().ChangeScene(StartScene);
    if (Part<Samples::SocialMenu>().IsActiveAndEnabled()) ToggleMenu();
    if (const auto& first = App::AvatarTemplates()->templates.front();
        Part<AvatarManager>().LocalAvatar()->TemplateUuid != first.Name()) {
        Part<AvatarManager>().CreateLocalAvatar(first);
        return false;
    }
    return World::Current().ActiveScene().Name() == StartScene;
}

bool Visitor::Gather() {
    if (!std::exchange(hasAsked, true)) JoinMainRoom();
    return client->Room().UUID() == MainRoom;
}

void Visitor::DoSomething() {
    struct Deed {
        const char* name;
        void (Visitor::*perform)();
        int weight;
    };
    static constexpr Deed Deeds[] = {{"main room", &Visitor::JoinMainRoom, 10},
                                     {"side room", &Visitor::JoinSideRoom, 2},
                                     {"leave", &Visitor::Leave, 2},
                                     {"scene", &Visitor::ChangeScene, 1},
                                     {"skin", &Visitor::ChangeSkin, 6},
                                     {"avatar", &Visitor::ChangeAvatar, 3},
                                     {"menu", &Visitor::ToggleMenu, 3},
                                     {"spawn", &Visitor::Spawn, 1},
                                     {"property", &Visitor::SetProperty, 3}};

    std::vector<Deed> lots;
    for (const Deed& deed : Deeds) lots.insert(lots.end(), deed.weight, deed);
    const Deed& deed = AnyOf(lots);
    fmt::print("{}{}\n", DeedMark, deed.name);
    (this->*deed.perform)();
    nextDeed = Time::Real() + Random::Float(0, 2 * pause);
}

void Visitor::JoinMainRoom() {
    client->Join(Guid::Parse(MainRoom).value());
}

void Visitor::JoinSideRoom() {
    client->Join(Guid::Parse(SideRoom).value());
}

void Visitor::Leave() {
    client->Leave();
}

void Visitor::ChangeScene() {
    Part<RoomSceneManager>().ChangeScene(AnyOf(Scenes));
}

void Visitor::ChangeSkin() {
    auto& skin = Part<AvatarManager>().LocalAvatar()->Object().Require<TexturedAvatar>();
    skin.SetTexture(skin.Textures->Get(Random::Integer(0, skin.Textures->Count())));
}

void Visitor::ChangeAvatar() {
    Part<AvatarManager>().CreateLocalAvatar(AnyOf(App::AvatarTemplates()->templates));
}

void Visitor::ToggleMenu() {
    auto& menu = Part<Samples::SocialMenu>();
    menu.IsActiveAndEnabled() ? menu.Object().SetActive(false) : menu.Request();
}

void Visitor::Spawn() {
    const auto& toys = App::ToyTemplates::Current();
    SceneObject* toy = nullptr;
    if (Random::Integer(0, 2) == 0) {
        toy = &Part<NetworkSpawner>().SpawnPersistent(toys.firework);
        auto& firework = toy->Require<Samples::Firework>();
        firework.GetTransform().SetLocalPosition(Axis::Up);
        firework.owner = firework.fired = true;
    } else {
        toy = &Part<NetworkSpawner>().Spawn(AnyOf(std::array{toys.basketball, toys.beachBall, toys.bouncyBall}));
    }
    const auto* identity =
        dynamic_cast<const Messaging::INetworkObject*>(Samples::NetworkSpawnerExtensions::GetSpawnableInChildren(*toy));
    if (!identity) throw std::logic_error(fmt::format("The toy \"{}\" has no network id.", toy->name));
    sends->toys.insert(identity->Id());
}

void Visitor::SetProperty() {
    client->Room().Set(fmt::format("note-{}", Random::Integer(0, 8)), Guid::New().ToString());
}

View Visitor::CurrentView() const {
    View view{client->Room().UUID(), World::Current().ActiveScene().Name()};
    for (const auto& [key, value] : client->Room()) view.properties.push_back(key + '=' + value);
    for (const auto& avatar : Part<AvatarManager>().Avatars()) view.people.push_back(Describe(*avatar));
    std::ranges::sort(view.properties);
    std::ranges::sort(view.people);
    return view;
}

Holdings Visitor::CurrentHoldings() const {
    const World& world = World::Current();
    int objects = 0;
    for (const Scene* scene : {&world.KeptObjects(), &std::as_const(world.ActiveScene())}) {
        for (const SceneObject* root : scene->Roots()) objects += CountObjects(*root);
    }
    int records = 0, markerRecords = 0;
    const int markerIndex = Part<NetworkSpawner>().ResolveIndex(App::MenuMarkerTemplate());
    for (const auto& [key, value] : client->Room()) {
        if (!key.starts_with("SpawnedObject")) continue;
        ++records;
        markerRecords += FromJson<NetworkSpawner::Message>(value).catalogueIndex == markerIndex ? 1 : 0;
    }
    const auto usage = Testing::ProcessUsage::Of();
    const auto heap = mallinfo2();
    return {.threads = usage.threads,
            .descriptors = usage.descriptors,
            .objects = objects,
            .spawned = static_cast<int>(Part<NetworkSpawner>().Object().ChildCount()),
            // Those put away with a room that was left are inactive, and not found.
            .markers = static_cast<int>(
                Part<NetworkSpawner>().Object().FindAllInSubtree<Samples::NetworkedMainMenuIndicator>().size()),
            .records = records,
            .markerRecords = markerRecords,
            .heapBytes = static_cast<std::int64_t>(heap.uordblks + heap.hblkhd),
            .residentBytes = usage.residentBytes,
            .queuedLogBytes = Part<Logging::LogManager>().Memory()};
}

}  // namespace Vorn::LongRun
