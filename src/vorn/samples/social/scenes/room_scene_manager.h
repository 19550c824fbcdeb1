#pragma once

#include "vorn/rooms/room_client.h"

namespace Vorn::Samples {

/// Keeps every peer of a room in the same scene. It needs a room client on its object or above, and must be kept
/// across scene loads with it.
///
/// A room without a scene is given this peer's. A peer that changes scene loads it first and then tells the room, which
/// the others follow. A name that is not among the registered scenes is logged once and loads nothing.
class RoomSceneManager final : public Component {
public:
    /// The room properties.
    static constexpr std::string_view NameKey = "scene-name";
    static constexpr std::string_view PathKey = "scene-path";

    /// The first active manager at or below the router; or null.
    static RoomSceneManager* FindSceneManager(const Messaging::NetworkScene& scene);

    /// Through the manager of the peer that `caller` belongs to. Without one it logs an error.
    static void ChangeScene(const Component& caller, std::string_view sceneName);
    void ChangeScene(std::string_view name) { LoadSceneAsync(name); }

    /// Loads and publishes the scene, unless it is loaded. Of all that are asked for in one frame, the last is loaded.
    void LoadSceneAsync(std::string_view name);

    /// Publishes the active scene.
    void UpdateRoomScene() const;

private:
    void OnCreate() override { client = Object().FindInAncestors<Rooms::RoomClient>(); }
    void OnFirstFrame() override;
    void OnLateFrame() override;

    void OnJoinedRoom(const Rooms::IRoom& room);
    void OnRoomUpdated(const Rooms::IRoom& room);
    bool Request(std::string_view name);

    Ref<Rooms::RoomClient> client;
    std::optional<std::string> requested;
    std::optional<std::string> roomScene;  ///< As the last update had it.
    bool awaitsEcho = false;               ///< Whether this peer has chosen a scene that no update has named yet.
};

}  // namespace Vorn::Samples
