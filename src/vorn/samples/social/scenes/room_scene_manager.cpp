/*
 * Keeps the active scene and the room's scene properties in step, in both directions. Local
 * choices and room updates both end in Request, which only notes a name; OnLateFrame loads it and
 * publishes the scene once loaded. The flag `awaitsEcho` keeps a local choice from being undone by
 * updates that still name the old scene.
 */
#include "vorn/samples/social/scenes/room_scene_manager.h"

#include <algorithm>

#include <fmt/core.h>

#include "vorn/samples/social/menu/control_support.h"

namespace Vorn::Samples {
namespace {

bool IsLoaded(std::string_view name) {
    return World::Current().ActiveScene().Name() == name;
}

bool IsRegistered(std::string_view name) {
    return std::ranges::count(World::Current().RegisteredScenes(), name, &SceneDefinition::name) > 0;
}

}  // namespace

RoomSceneManager* RoomSceneManager::FindSceneManager(const Messaging::NetworkScene& scene) {
    return scene.Object().FindInSubtree<RoomSceneManager>();
}

void RoomSceneManager::ChangeScene(const Component& caller, std::string_view sceneName) {
    auto* manager = Messaging::NetworkScene::FindInPeer<RoomSceneManager>(caller);
    if (!manager) return ReportMissing(caller, "RoomSceneManager");
    manager->LoadSceneAsync(sceneName);
}

void RoomSceneManager::LoadSceneAsync(std::string_view name) {
    if (!IsLoaded(name) && Request(name)) awaitsEcho = true;
}

void RoomSceneManager::UpdateRoomScene() const {
    if (!client) return;
    const Scene& scene = World::Current().ActiveScene();
    client->Room().Set(NameKey, scene.Name());
    client->Room().Set(PathKey, scene.Path());
}

void RoomSceneManager::OnFirstFrame() {
    if (!client) return ReportMissing(*this, "RoomClient");
    client->OnRoomUpdated.AddListener(this, &RoomSceneManager::OnRoomUpdated);
    client->OnJoinedRoom.AddListener(this, &RoomSceneManager::OnJoinedRoom);
}

void RoomSceneManager::OnLateFrame() {
    // Started after this frame's updates and done before the next frame's, so what it publishes is never out of date.
    const auto name = std::exchange(requested, std::nullopt);
    if (!name || IsLoaded(*name)) return;
    World::Current().LoadScene(*name, [self = Ref(this)] {
        if (self) self->UpdateRoomScene();
    });
}

void RoomSceneManager::OnJoinedRoom(const Rooms::IRoom& room) {
    // Makes the first update after joining count as a change, even if the previous room had the
    // same scene.
    roomScene.reset();
    if (!room[NameKey]) UpdateRoomScene();
}

void RoomSceneManager::OnRoomUpdated(const Rooms::IRoom& room) {
    const auto name = room[NameKey];
    if (!name) return;

    // A newly named scene overrides a pending local choice. Say the room has A and this peer picks
    // B: updates naming A take the next branch, and the one naming B lands here, ends the wait and
    // loads nothing if B is active.
    if (std::exchange(roomScene, name) != name) {
        awaitsEcho = false;
        requested.reset();
        if (!IsLoaded(*name)) Request(*name);
    } else if (awaitsEcho) {
        // This update is older than the choice, and has wiped it from the room if it was not sent yet.
        if (!requested) UpdateRoomScene();
    } else if (IsRegistered(*name)) {
        // The name is unchanged, so this matters only if another scene is active; OnLateFrame
        // drops it otherwise. Testing for registration first keeps Request from logging an unknown
        // name at each update.
        Request(*name);
    }
}

bool RoomSceneManager::Request(std::string_view name) {
    if (!IsRegistered(name)) {
        Log::Error(fmt::format("There is no scene named \"{:.64}\" to change to.", name));
        return false;
    }
    // A later request in the same frame replaces this one.
    requested = name;
    return true;
}

}  // namespace Vorn::Samples
